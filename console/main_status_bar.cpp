#include "main_status_bar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTime>
#include <QTimer>

namespace {
constexpr std::array<int, TMainStatusBar::kPanelCount> kPanelWidths = {120, 200, 120, 120,
                                                                       34,  75,  75,  50};
constexpr int kClockIntervalMs = 1000;
} // namespace

TMainStatusBar::TMainStatusBar(QWidget* parent)
    : QStatusBar(parent), gauge_(new QProgressBar(this)), clock_(new QTimer(this)) {
    setObjectName("StatusBar1");
    setSizeGripEnabled(false);
    gauge_->setObjectName("StatusBar1Gauge");
    gauge_->setRange(0, 100);
    gauge_->setValue(0);
    gauge_->setAlignment(Qt::AlignCenter);
    gauge_->setFixedWidth(kPanelWidths[kGaugePanel]);
    addWidget(gauge_);
    for (int panel = 1; panel < kPanelCount; ++panel) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("StatusBar1Panel%1").arg(panel));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (panel == kNumLockPanel) {
            label->setText(" NUM ");
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumWidth(kPanelWidths[panel]);
            label->adjustSize();
            label->setEnabled(false);
        } else if (panel == kClockPanel) {
            label->setMinimumWidth(kPanelWidths[panel]);
            label->setAlignment(Qt::AlignCenter);
        } else {
            label->setFixedWidth(kPanelWidths[panel]);
        }
        labels_[static_cast<std::size_t>(panel)] = label;
        addWidget(label);
    }
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    connect(clock_, &QTimer::timeout, this, &TMainStatusBar::showTime);
    clock_->start(kClockIntervalMs);
    showTime();
}

void TMainStatusBar::setPanelText(int panel, const QString& text) {
    if (panel <= kGaugePanel || panel >= kPanelCount || panel == kNumLockPanel ||
        panel == kClockPanel) {
        return;
    }
    labels_[static_cast<std::size_t>(panel)]->setText(text);
}

QString TMainStatusBar::panelText(int panel) const {
    if (panel <= kGaugePanel || panel >= kPanelCount) {
        return QString();
    }
    return labels_[static_cast<std::size_t>(panel)]->text();
}

void TMainStatusBar::setProgress(int percent) {
    gauge_->setValue(percent);
}

int TMainStatusBar::progress() const {
    return gauge_->value();
}

bool TMainStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::KeypadModifier) != 0) {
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
    labels_[kClockPanel]->setText(QTime::currentTime().toString("hh:mm:ss"));
}

void TMainStatusBar::showNumLock(bool on) {
    labels_[kNumLockPanel]->setEnabled(on);
}
