// The PID assistant's plot: sampling start, the plot tick that stores and draws the samples,
// the display controls, the cursor readout, the dump to "DumpData.txt" and the recorder of
// "value1.txt" and "value2.txt".
#include "dma_sampling.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "pid_form.h"
#include "pid_plot_box.h"
#include "qx820.h"
#include "session.h"
#include "text_set.h"

#include "platform/dsp_memory_layout.h"
#include "platform/message_hooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace kelmor {
namespace {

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
constexpr std::int32_t kRecorderBase = 0x20BF;
constexpr std::uint16_t kRecorderMask = 0x35;
constexpr int kRecordWords = 6;
constexpr double kRecorderVelocity = 25.37;
constexpr double kRecorderArc = 7654321.0;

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

std::int32_t wordPair(const std::uint16_t* words) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(words[0]) |
                                     (static_cast<std::uint32_t>(words[1]) << 16));
}

} // namespace

void TPIDForm::StartSampling() {
    Store.start(SignalMask);
    WrapCount = 0;
    Lb_StoreNote->clear();
    if (!ReadFloatEdit(Ed_DisplayRange, DisplayRange)) {
        return;
    }
    if (!CheckFloatRange(kLowestRange, kHighestRange, DisplayRange)) {
        MtnTimer->stop();
        StopTimer->stop();
        DrawingTimer->stop();
        Ed_DisplayRange->setFocus();
        return;
    }
    PlotColumn = 0;
    PlotOffset = 0;
    DmaSetup(qxprotocol::data_log::kSpyFirstChannelBase +
                 qxprotocol::data_log::kSpyChannelStride * (testAxis() - 1),
             SignalMask);
    DmaStart(1);
    TraceLastY.fill(static_cast<std::int32_t>(PB1->height() * kBaseline) + PlotOffset);
    DrawingTimer->start();
}

int TPIDForm::traceY(int signal, double value) const {
    double share = 0.0;
    if (signal == kActualErr) {
        share = (value + kErrorBound) * DisplayRange / (2.0 * kErrorBound);
    } else if (signal == kActualPos || signal == kProfilePos) {
        // Formed as whole pulses.
        const std::int64_t span = static_cast<std::int64_t>(TravelPulses) - TravelMinPulses;
        const std::int64_t above = static_cast<std::int64_t>(value) - TravelMinPulses;
        // A scale whose two bounds are equal draws its trace on the baseline.
        share =
            span != 0 ? static_cast<double>(above) * DisplayRange / static_cast<double>(span) : 0.0;
    } else {
        const bool acceleration = signal == kProfileAcc;
        const double lower = acceleration ? ScaleAccMin : ScaleVelMin;
        const double upper = acceleration ? ScaleAccMax : ScaleVelMax;
        share = upper != lower ? (value - lower) * DisplayRange / (upper - lower) : 0.0;
    }
    const double y = std::clamp(std::trunc((kBaseline - share) * PB1->height()), -kFarOff, kFarOff);
    return static_cast<int>(y) + PlotOffset;
}

QColor TPIDForm::traceColour(int signal) const {
    return colourBoxes_[static_cast<std::size_t>(signal)]->currentData().value<QColor>();
}

void TPIDForm::DrawingTimerTimer() {
    takeSamples();
    // The tick runs through every test: an axis that went into alarm or off ends it here.
    if (testAxisInAlarm()) {
        endTestOnAlarm();
    }
}

void TPIDForm::takeSamples() {
    const std::uint16_t mask = Store.mask();
    const int wordsPerSample = 2 * std::popcount(mask);
    if (wordsPerSample == 0 || !Store.holdsBlock()) {
        return;
    }
    std::vector<std::uint16_t> buffer(SampleBufferWords);
    const std::int16_t words = DmaRead(buffer.data(), buffer.size());
    const int samples = words / wordsPerSample;
    if (samples < 1) {
        return;
    }
    if (samples > kMostSamplesPerTick) {
        setLoadIndicator(true);
        return;
    }
    setLoadIndicator(false);
    TSampleBlock& block = Store.current();
    block.Count = samples;
    const std::uint16_t* word = buffer.data();
    for (int j = 0; j < samples; ++j) {
        for (int signal = 0; signal < kPidSignalCount; ++signal) {
            if (signalSampled(mask, signal)) {
                block.put(signal, j, wordPair(word));
                word += 2;
            }
        }
    }
    drawTick(samples);
    if (Store.closeCurrent()) {
        Lb_StoreNote->setText(T("Oldest samples dropped"));
    }
}

void TPIDForm::drawTick(int samples) {
    const TSampleBlock& block = Store.current();
    const int every = Cb_DisplaySpeed->currentIndex() + 1;
    const int columns = samples / every;
    const int bottom = std::max(kClearedColumnBottom, PB1->height());
    if (columns > 0 && PlotColumn > PB1->width() - 1) {
        PlotColumn = 0;
        ++WrapCount;
    }
    for (int k = 0; k < columns; ++k) {
        const int x = PlotColumn + k;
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

void TPIDForm::Bt_ShowUpClick() {
    PlotOffset -= kOffsetStep;
}
void TPIDForm::Bt_ShowDownClick() {
    PlotOffset += kOffsetStep;
}
void TPIDForm::Bt_YZoomIncClick() {
    DisplayRange *= kZoomStep;
}
void TPIDForm::Bt_YZoomDecClick() {
    DisplayRange /= kZoomStep;
}
void TPIDForm::Ed_DisplayRangeEnter() {
    PIDKeysActive = false;
}
void TPIDForm::Ed_DisplayRangeExit() {
    if (!ReadFloatEdit(Ed_DisplayRange, DisplayRange)) {
        return;
    }
    if (!CheckFloatRange(kLowestRange, kHighestRange, DisplayRange)) {
        Ed_DisplayRange->setFocus();
        return;
    }
    PIDKeysActive = true;
}
void TPIDForm::Bt_DisplayClrClick() {
    const int right = std::max(2000, PB1->width());
    const int bottom = std::max(999, PB1->height());
    for (int x = 0; x <= right; ++x) {
        PB1->drawLine(x, 0, x, bottom, Qt::black);
    }
}
void TPIDForm::X_ZoomClick() {
    showPlainMessage("sadf");
}

// ---- cursor readout ----

void TPIDForm::PB1MouseDown(int x) {
    if (Bt_TestMtnStop->isEnabled() || !Store.holdsBlock()) {
        return;
    }
    const int height = PB1->height();
    PB1->drawLine(x, 0, x, kCursorLineBottom, QColor(0xFF, 0xFF, 0x00));
    const std::int64_t every = Cb_DisplaySpeed->currentIndex() + 1;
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
        widest = std::max(widest, PB1->textWidth(text));
        texts.push_back(text);
    }
    // Right of the line, or left of it where the plot's right edge would cut the texts.
    int textX = x + kCursorTextRight;
    if (textX + widest > PB1->width()) {
        textX = std::max(0, x - kCursorTextRight - widest);
    }
    int y = height - kCursorFirstTextAbove;
    for (const QString& text : texts) {
        PB1->drawText(textX, y, text, Qt::white);
        y += kCursorTextStep;
    }
}

// ---- dump ----

void TPIDForm::FlatButton1Click() {
    if (!Store.holdsBlock()) {
        return;
    }
    const QByteArray text = Store.dumpText(tickedSignals());
    QSaveFile file(QDir::current().filePath("DumpData.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        // The samples stay in the store for another dump.
        showErrorMessage(T("Not all DMA buffer are saved to file") + "\n" + file.errorString());
        return;
    }
    Store.releaseAfterDump(DrawingTimer->isActive());
    showPidWarning("All DMA buffer are saved to file");
}

// ---- recorder ----

void TPIDForm::Button1Click() {
    DrawingTimer->stop();
    MtnTimer->stop();
    StopTimer->stop();
    DmaSetup(kRecorderBase, kRecorderMask);
    resetCard();
    for (std::uint16_t axis : {1, 2}) {
        QX_Axis(axis);
        QX_StepDir();
        QX_AxisOn();
        QX_ClrSts();
    }
    double mapX[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
    double mapY[5] = {0.0, 1.0, 0.0, 0.0, 0.0};
    QX_MapAxis(1, mapX);
    QX_MapAxis(2, mapY);
    QX_SetSynVel(kRecorderVelocity);
    QX_SetSynAcc(kRecorderVelocity);
    // The arc from the origin to (r, r) with radius r reaches 2r from its start on either
    // axis; it runs only when that stays inside the travel limits of axes 1 and 2 (the map
    // takes one pulse per unit).
    const TMachineParams& machine = session().MachineParams;
    const double reach =
        std::min(machine.TravelLimit1 * machine.K1, machine.TravelLimit2 * machine.K2);
    if (2.0 * kRecorderArc <= reach) {
        QX_ArcXYP(kRecorderArc, kRecorderArc, kRecorderArc, 1);
    } else {
        showPidWarning("According to the current motion parameters, S will exceed the limit");
    }
    DmaStart(1);
    RecordCount = 0;
    RecordSeries1.clear();
    RecordSeries2.clear();
    Timer1->start();
}

void TPIDForm::Timer1Timer() {
    std::vector<std::uint16_t> buffer(kRecordBufferWords);
    const int records = DmaRead(buffer.data(), buffer.size()) / kRecordWords;
    for (int i = 0; i < records; ++i) {
        if (RecordSeries1.size() >= kRecordSeriesLength) {
            break;
        }
        const auto w = [&buffer, i](int k) {
            return static_cast<double>(
                static_cast<std::int16_t>(buffer[static_cast<std::size_t>(i * kRecordWords + k)]));
        };
        RecordSeries1.push_back(w(2) * w(2) * (w(1) * 65536.0 + w(0)));
        RecordSeries2.push_back(w(5) * w(5) * (w(4) * 65536.0 + w(3)));
    }
    RecordCount = static_cast<std::int64_t>(RecordSeries1.size());
    Button1->setText(QString::number(records));
}

void TPIDForm::Button2Click() {
    Timer1->stop();
    if (RecordCount == 0) {
        showPlainMessage(T("no data catched, no data saved"));
        return;
    }
    for (const auto& [name, series] :
         {std::pair{"value1.txt", &RecordSeries1}, std::pair{"value2.txt", &RecordSeries2}}) {
        QByteArray text;
        char number[64];
        for (double value : *series) {
            std::snprintf(number, sizeof number, "%.15g\r\n", value);
            text += number;
        }
        QSaveFile file(QDir::current().filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            showErrorMessage(file.errorString());
            return;
        }
    }
    showPlainMessage(T("data dumped to file and saved"));
}

} // namespace kelmor
