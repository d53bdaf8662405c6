/*
 * Lays out a row of panels in which one stretches with the window and the rest have widths set by
 * their texts. Construction creates the widgets, measures them, then starts watching application
 * events and the clock timer. Measuring stores two widths for each fixed panel, and later resizes
 * share out space from those stored numbers, so a font change has to measure again. Key events
 * seen by the filter drive the Num Lock indicator, while callers set the other texts and the gauge
 * by panel number.
 */
#include "main_status_bar.h"

#include "text_set.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTime>
#include <QTimer>

#include <algorithm>

namespace {

// Indexed by panel number. The report panel's entry is the width it is meant to keep, not a fixed
// size: it may shrink to kReportPanelMinimumWidth and grows with the window.
constexpr std::array<int, TMainStatusBar::kPanelCount> kPanelWidths = {120, 200, 120, 120,
                                                                       34,  75,  75,  50};
constexpr int kClockIntervalMs = 1000;
// The report panel gives way first when the window is narrow.
constexpr int kReportPanelMinimumWidth = 100;
// Frame and margins of a sunken panel around its text.
constexpr int kPanelPadding = 10;
constexpr int kInterruptCounterPanel = 2;
constexpr int kInterruptStatusPanel = 3;
constexpr int kLinePanel = 5;
constexpr int kColumnPanel = 6;
// The caret's largest line and column that the panels show whole.
constexpr int kLongestLine = 100000;
constexpr int kLongestColumn = 999;
constexpr char kNumLockText[] = " NUM ";
constexpr char kClockFormat[] = "hh:mm:ss";
// The panels' designed widths suit a font a little smaller than the main window's.
constexpr int kBarPointSize = 9;

// The longest text each fixed panel shows (none for the gauge and the report panel).
QString longestText(int panel) {
    switch (panel) {
    case kInterruptCounterPanel: return kelmor::T("Intr counter:") + "0";
    case kInterruptStatusPanel: return kelmor::T("Intr status:") + "0";
    case TMainStatusBar::kNumLockPanel: return kelmor::T(kNumLockText);
    // The edition's wording must keep exactly one %d, because asprintf reads one int for it.
    case kLinePanel: return QString::asprintf(kelmor::editionText("Line: %d"), kLongestLine);
    case kColumnPanel: return QString::asprintf(kelmor::editionText("Column: %d"), kLongestColumn);
    case TMainStatusBar::kClockPanel: return QTime(23, 59, 59).toString(kClockFormat);
    default: return QString();
    }
}

} // namespace

TMainStatusBar::TMainStatusBar(QWidget* parent)
    : QStatusBar(parent), gauge_(new QProgressBar(this)), clock_(new QTimer(this)) {
    setObjectName("StatusBar1");
    setSizeGripEnabled(false);
    QFont barFont;
    barFont.setPointSize(kBarPointSize);
    setFont(barFont);
    gauge_->setObjectName("StatusBar1Gauge");
    gauge_->setRange(0, 100);
    // A new QProgressBar starts below its minimum, so without this progress() would return -1
    // until the first update.
    gauge_->setValue(0);
    gauge_->setAlignment(Qt::AlignCenter);
    gauge_->setFixedWidth(kPanelWidths[kGaugePanel]);
    addWidget(gauge_);
    for (int panel = 1; panel < kPanelCount; ++panel) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("StatusBar1Panel%1").arg(panel));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (panel == kReportPanel) {
            // Its width follows the window, never its text.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setMinimumWidth(kReportPanelMinimumWidth);
        }
        if (panel == kNumLockPanel) {
            label->setText(kelmor::T(kNumLockText));
            label->setEnabled(false);
        }
        if (panel == kNumLockPanel || panel == kClockPanel) {
            label->setAlignment(Qt::AlignCenter);
        }
        // Slot 0 stays null because the gauge is no label, so code that indexes labels_ has to
        // keep panel 0 out.
        labels_[static_cast<std::size_t>(panel)] = label;
        addWidget(label, panel == kReportPanel ? 1 : 0);
    }
    fitPanels();
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    connect(clock_, &QTimer::timeout, this, &TMainStatusBar::showTime);
    clock_->start(kClockIntervalMs);
    showTime();
}

void TMainStatusBar::fitPanels() {
    for (int panel = kInterruptCounterPanel; panel < kPanelCount; ++panel) {
        const auto index = static_cast<std::size_t>(panel);
        // The bar's font: its panels take it over only after the bar has heard of a change.
        textWidths_[index] = fontMetrics().horizontalAdvance(longestText(panel)) + kPanelPadding;
        // A text needing 140 pixels widens a 120-pixel panel to 140; one needing 90 leaves it at
        // 120. This also keeps fullWidths_ at or above textWidths_, which the clamp in
        // shareWidthWithReportPanel requires.
        fullWidths_[index] = std::max(kPanelWidths[index], textWidths_[index]);
        labels_[index]->setFixedWidth(fullWidths_[index]);
    }
    shareWidthWithReportPanel();
}

void TMainStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    shareWidthWithReportPanel();
}

void TMainStatusBar::shareWidthWithReportPanel() {
    constexpr std::array<int, 2> kGivingWay = {kInterruptCounterPanel, kInterruptStatusPanel};
    if (!isVisible()) {
        return; // the report panel's width means nothing before the bar is laid out
    }
    int current = 0;
    int lowest = 0;
    int highest = 0;
    for (int panel : kGivingWay) {
        const auto index = static_cast<std::size_t>(panel);
        current += labels_[index]->width();
        lowest += textWidths_[index];
        highest += fullWidths_[index];
    }
    // Negative when the report panel is short of its 200 pixels, positive when it has some to give
    // back. At 160 it is -40, so two interrupt panels now totalling 240 aim for 200, held between
    // their text widths and their full widths.
    const int extra = labels_[kReportPanel]->width() - kPanelWidths[kReportPanel];
    const int target = std::clamp(current + extra, lowest, highest);
    if (target == current) {
        return;
    }
    // Each gives way in proportion to what it can spare.
    const int spare = highest - lowest;
    int left = target - lowest;
    for (int panel : kGivingWay) {
        const auto index = static_cast<std::size_t>(panel);
        const int own = fullWidths_[index] - textWidths_[index];
        // With text widths 90 and 100 and both full widths 120, a target of 200 leaves 10 pixels
        // to hand out over a spare of 50. The first panel gets 10 * 30 / 50 = 6 and becomes 96;
        // the last takes the remaining 4 and becomes 104. Giving the last one the remainder keeps
        // the sum equal to the target despite integer division.
        const int share =
            panel == kGivingWay.back() ? left : (spare == 0 ? 0 : (target - lowest) * own / spare);
        labels_[index]->setFixedWidth(textWidths_[index] + share);
        left -= share;
    }
}

// The clock's label is created last, so a non-null pointer there means that all the labels exist
// and fitPanels may run.
void TMainStatusBar::changeEvent(QEvent* event) {
    QStatusBar::changeEvent(event);
    // The bar's own font is set before its panels exist.
    if (event->type() == QEvent::FontChange && labels_[kClockPanel] != nullptr) {
        fitPanels();
    }
}

void TMainStatusBar::setPanelText(int panel, const QString& text) {
    if (panel <= kGaugePanel || panel >= kPanelCount || panel == kNumLockPanel ||
        panel == kClockPanel) {
        return;
    }
    QLabel* label = labels_[static_cast<std::size_t>(panel)];
    label->setText(text);
    label->repaint();
}

QString TMainStatusBar::panelText(int panel) const {
    if (panel <= kGaugePanel || panel >= kPanelCount) {
        return QString();
    }
    return labels_[static_cast<std::size_t>(panel)]->text();
}

// QProgressBar ignores a value outside 0 to 100, so the gauge then keeps its previous reading.
void TMainStatusBar::setProgress(int percent) {
    gauge_->setValue(percent);
    gauge_->repaint();
}

int TMainStatusBar::progress() const {
    return gauge_->value();
}

QWidget* TMainStatusBar::panel(int panel) const {
    if (panel == kGaugePanel) {
        return gauge_;
    }
    return panel > kGaugePanel && panel < kPanelCount ? labels_[static_cast<std::size_t>(panel)]
                                                      : nullptr;
}

bool TMainStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::StatusTip && watched == window() && window() != this) {
        // The hint stays in the item's tool tip.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::KeypadModifier) != 0) {
            // Keypad 7 comes as Key_7 with Num Lock on and as Key_Home with it off. Keys such as
            // Enter or plus are the same in both states, so they leave the indicator alone.
            const bool digit = (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) ||
                               key->key() == Qt::Key_Period || key->key() == Qt::Key_Comma;
            const bool navigation =
                (key->key() >= Qt::Key_Home && key->key() <= Qt::Key_PageDown) ||
                key->key() == Qt::Key_Insert || key->key() == Qt::Key_Delete ||
                key->key() == Qt::Key_Clear;
            if (digit || navigation) {
                showNumLock(digit);
            }
        }
    }
    return QStatusBar::eventFilter(watched, event);
}

void TMainStatusBar::showTime() {
    labels_[kClockPanel]->setText(QTime::currentTime().toString(kClockFormat));
}

void TMainStatusBar::showNumLock(bool on) {
    labels_[kNumLockPanel]->setEnabled(on);
}
