// The PID assistant's plot and sampling: the sampling's start, the plot tick that stores and draws
// the samples, the display controls and the cursor readout.
#include "pid_plot.h"

#include "dma_sampling.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "pid_plot_box.h"
#include "text_set.h"

#include "platform/dsp_memory_layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelmor {
namespace {

// The traces' zero level as a share of the height from the top: on a plot 400 pixels high it lies
// at y = 340.
constexpr double kBaseline = 0.85;
constexpr double kLowestRange = 0.0001;
constexpr double kHighestRange = 0.99;
constexpr double kZoomStep = 1.28;
constexpr int kOffsetStep = 50;
constexpr double kErrorBound = 1500.0;
constexpr int kCursorLineBottom = 900;
constexpr int kCursorTextRight = 5;
constexpr int kCursorFirstTextAbove = 115;
constexpr int kCursorTextStep = 15;
constexpr int kClearedColumnBottom = 500;
// y values are kept within this, whatever a scale makes of a sample.
constexpr double kFarOff = 1e6;

// The order the traces are drawn in.
constexpr int kDrawOrder[] = {kActualPos,  kActualVel,  kProfilePos,
                              kProfileVel, kProfileAcc, kActualErr};

// The cursor readout's lines, top to bottom.
struct ReadoutLine {
    const char* caption;
    int signal;
};
constexpr ReadoutLine kReadout[] = {
    {"Actl Pos: ", kActualPos},  {"Prof Pos: ", kProfilePos}, {"Actl Vel: ", kActualVel},
    {"Prof Vel: ", kProfileVel}, {"Actl Err: ", kActualErr},  {"Prof Acc: ", kProfileAcc},
};

// The low word comes first: the words 1 and 2 give 131073, and two words of 65535 give -1.
std::int32_t wordPair(const std::uint16_t* words) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(words[0]) |
                                     (static_cast<std::uint32_t>(words[1]) << 16));
}

} // namespace

// ---- sampling and the plot tick ----

void PidPlot::StartSampling(std::uint16_t signalMask, const PidPlotScales& scales) {
    Scales = scales;
    Store.start(signalMask);
    // WrapCount and PlotColumn count on from the first stored sample. PB1MouseDown turns a click
    // back into a sample number with the wrap count, so it restarts together with the store.
    WrapCount = 0;
    Lb_StoreNote->clear();
    if (!ReadFloatEdit(Ed_DisplayRange, DisplayRange)) {
        return;
    }
    if (!CheckFloatRange(kLowestRange, kHighestRange, DisplayRange)) {
        owner().stopTestTimers();
        DrawingTimer->stop();
        Ed_DisplayRange->setFocus();
        return;
    }
    PlotColumn = 0;
    PlotOffset = 0;
    // Each axis has its own block of channels: axis 1 starts at the base, axis 3 two strides above
    // it.
    DmaSetup(qxprotocol::data_log::kSpyFirstChannelBase +
                 qxprotocol::data_log::kSpyChannelStride * (testAxis() - 1),
             signalMask);
    DmaStart(1);
    // Each segment is drawn from the trace's last y, so the first one starts on the baseline.
    TraceLastY.fill(static_cast<std::int32_t>(PB1->height() * kBaseline) + PlotOffset);
    DrawingTimer->start();
}

int PidPlot::traceY(int signal, double value) const {
    double share = 0.0;
    if (signal == kActualErr) {
        // The error has a fixed scale of -1500 to 1500. With DisplayRange 0.5 an error of 0 gives
        // a share of 0.25, which is y = 240 on a plot 400 pixels high; -1500 lies on the baseline.
        share = (value + kErrorBound) * DisplayRange / (2.0 * kErrorBound);
    } else if (signal == kActualPos || signal == kProfilePos) {
        // Formed as whole pulses.
        const std::int64_t span =
            static_cast<std::int64_t>(Scales.TravelPulses) - Scales.TravelMinPulses;
        // With travel bounds of -1000 and 3000 and DisplayRange 0.5, position 1000 is 2000 above
        // the lower bound of a span of 4000, a share of 0.25.
        const std::int64_t above = static_cast<std::int64_t>(value) - Scales.TravelMinPulses;
        // A scale whose two bounds are equal draws its trace on the baseline.
        share =
            span != 0 ? static_cast<double>(above) * DisplayRange / static_cast<double>(span) : 0.0;
    } else {
        const bool acceleration = signal == kProfileAcc;
        const double lower = acceleration ? Scales.ScaleAccMin : Scales.ScaleVelMin;
        const double upper = acceleration ? Scales.ScaleAccMax : Scales.ScaleVelMax;
        // Equal bounds would divide by zero, so the trace then stays on the baseline.
        share = upper != lower ? (value - lower) * DisplayRange / (upper - lower) : 0.0;
    }
    // Pixel rows count downwards, so a larger share gives a smaller y. The clamp comes before the
    // cast because converting a double beyond the range of int is undefined.
    const double y = std::clamp(std::trunc((kBaseline - share) * PB1->height()), -kFarOff, kFarOff);
    return static_cast<int>(y) + PlotOffset;
}

QColor PidPlot::traceColour(int signal) const {
    return colourBoxes_[static_cast<std::size_t>(signal)]->currentData().value<QColor>();
}

void PidPlot::DrawingTimerTimer() {
    // Samples come first, so what was read in this tick is drawn before an alarm ends the test.
    takeSamples();
    // The tick runs through every test: an axis that went into alarm or off ends it here.
    owner().endTestIfAxisInAlarm();
}

void PidPlot::takeSamples() {
    const std::uint16_t mask = Store.mask();
    // Each sampled signal takes one 32-bit value, two words, per sample.
    const int wordsPerSample = 2 * std::popcount(mask);
    if (wordsPerSample == 0 || !Store.holdsBlock()) {
        return;
    }
    std::vector<std::uint16_t> buffer(SampleBufferWords);
    const std::int16_t words = DmaRead(buffer.data(), buffer.size());
    // Only whole samples count: with three signals a sample is 6 words, so 50 words give 8
    // samples.
    const int samples = words / wordsPerSample;
    if (samples < 1) {
        return;
    }
    // A read this large is neither stored nor drawn; it only switches the load indicator on.
    if (samples > kMostSamplesPerTick) {
        setLoadIndicator(true);
        return;
    }
    setLoadIndicator(false);
    TSampleBlock& block = Store.current();
    block.Count = samples;
    const std::uint16_t* word = buffer.data();
    for (int j = 0; j < samples; ++j) {
        // The words lie sample by sample, with the signals in ascending number. Another loop order
        // would put values under the wrong signal.
        for (int signal = 0; signal < kPidSignalCount; ++signal) {
            if (signalSampled(mask, signal)) {
                block.put(signal, j, wordPair(word));
                word += 2;
            }
        }
    }
    // drawTick reads the store's current block, so it must run before closeCurrent finishes that
    // block.
    drawTick(samples);
    if (Store.closeCurrent()) {
        Lb_StoreNote->setText(T("Oldest samples dropped"));
    }
}

void PidPlot::drawTick(int samples) {
    const TSampleBlock& block = Store.current();
    const int every = Cb_DisplaySpeed->currentIndex() + 1;
    // At speed index 2 every third sample is drawn: 20 samples give 6 columns, from samples 0, 3
    // and so on to 15.
    const int columns = samples / every;
    const int bottom = std::max(kClearedColumnBottom, PB1->height());
    if (columns > 0 && PlotColumn > PB1->width() - 1) {
        PlotColumn = 0;
        ++WrapCount;
    }
    for (int k = 0; k < columns; ++k) {
        const int x = PlotColumn + k;
        // Blacks out the column first, so that after a wrap the new sweep replaces the old traces
        // as it advances.
        PB1->drawLine(x, 0, x, bottom, Qt::black);
        for (int signal : kDrawOrder) {
            if (!signalSampled(Store.mask(), signal)) {
                continue;
            }
            const int y = traceY(signal, block.value(signal, k * every));
            auto& last = TraceLastY[static_cast<std::size_t>(signal)];
            PB1->drawLine(x - 1, last, x, y, traceColour(signal));
            last = y;
        }
    }
    PlotColumn += columns;
}

// ---- display controls ----

void PidPlot::Bt_ShowUpClick() {
    // A smaller y is higher up. Only columns drawn from now on move; the picture already there
    // stays.
    PlotOffset -= kOffsetStep;
}
void PidPlot::Bt_ShowDownClick() {
    PlotOffset += kOffsetStep;
}
void PidPlot::Bt_YZoomIncClick() {
    // Changes the running value but not the field's text, which the next StartSampling reads
    // again.
    DisplayRange *= kZoomStep;
}
void PidPlot::Bt_YZoomDecClick() {
    DisplayRange /= kZoomStep;
}
void PidPlot::Ed_DisplayRangeEnter() {
    // While the field is being edited, the arrow keys must not jog the axis.
    owner().setKeysActive(false);
}
void PidPlot::Ed_DisplayRangeExit() {
    if (!ReadFloatEdit(Ed_DisplayRange, DisplayRange)) {
        return;
    }
    if (!CheckFloatRange(kLowestRange, kHighestRange, DisplayRange)) {
        Ed_DisplayRange->setFocus();
        return;
    }
    owner().setKeysActive(true);
}
void PidPlot::Bt_DisplayClrClick() {
    const int right = std::max(2000, PB1->width());
    const int bottom = std::max(999, PB1->height());
    // Clears pixels only: the stored samples stay, so a click can still read them.
    for (int x = 0; x <= right; ++x) {
        PB1->drawLine(x, 0, x, bottom, Qt::black);
    }
}
void PidPlot::X_ZoomClick() {
    showPlainMessage("sadf");
}

// ---- cursor readout ----

void PidPlot::PB1MouseDown(int x) {
    // During a test the blocks and the wrap count keep changing, so a click is read only once the
    // test has ended.
    if (owner().testRunning() || !Store.holdsBlock()) {
        return;
    }
    const int height = PB1->height();
    PB1->drawLine(x, 0, x, kCursorLineBottom, QColor(0xFF, 0xFF, 0x00));
    const std::int64_t every = Cb_DisplaySpeed->currentIndex() + 1;
    // The sample's number since the start: at speed index 1, with a width of 600, one wrap and x =
    // 50, it is 2 * (600 + 50) = 1300.
    const std::int64_t n = every * (static_cast<std::int64_t>(PB1->width()) * WrapCount + x);
    int index = 0;
    // A click beyond the stored samples (or before them) has nothing to read: the line only.
    const TSampleBlock* block = Store.find(n, index);
    if (block == nullptr) {
        return;
    }
    // Values of the ticked signals that were sampled; the other captions stand alone.
    const std::uint16_t shown = tickedSignals() & Store.mask();
    std::vector<QString> texts;
    int widest = 0;
    for (const ReadoutLine& line : kReadout) {
        QString text = line.caption;
        if (signalSampled(shown, line.signal)) {
            const double value = block->value(line.signal, index);
            text += signalIsWhole(line.signal) ? QString::number(static_cast<std::int32_t>(value))
                                               : QString::asprintf("%.4f", value);
        }
        // The lines share one left edge, so the widest must be known before any is drawn.
        widest = std::max(widest, PB1->textWidth(text));
        texts.push_back(text);
    }
    // Right of the line, or left of it where the plot's right edge would cut the texts.
    int textX = x + kCursorTextRight;
    if (textX + widest > PB1->width()) {
        // With a width of 600, x = 580 and texts 90 wide, 585 + 90 passes the edge, so they start
        // at 485.
        textX = std::max(0, x - kCursorTextRight - widest);
    }
    // The lines are placed from the bottom: at a height of 400 the six stand at y = 285 to 360.
    int y = height - kCursorFirstTextAbove;
    for (const QString& text : texts) {
        PB1->drawText(textX, y, text, Qt::white);
        y += kCursorTextStep;
    }
}

} // namespace kelmor
