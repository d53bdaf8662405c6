#include "pid_form.h"

#include "number_entry.h"
#include "operator_dialogs.h"
#include "pid_jog.h"
#include "pid_plot.h"
#include "pid_servo_diagram.h"
#include "pid_test_motions.h"
#include "qx820.h"
#include "session.h"
#include "status_frame.h"
#include "text_set.h"

#include "platform/clock.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <iterator>
#include <utility>

namespace kelmor {
namespace {

constexpr int kDesignedWidth = 1032;
constexpr int kDesignedHeight = 748;
constexpr int kFontPixels = 11;
constexpr int kTitleFontPixels = 24;
constexpr int kGainFieldWidth = 64;
// The gain fields stand in rows of three, the structure diagram below them.
constexpr int kGainColumns = 3;
constexpr int kDiagramRow = 3;
constexpr std::uint32_t kResetPauseMs = 500;
constexpr std::uint32_t kStatusPauseMs = 10;
// Gains and limits are unsigned 16-bit words on the card and take 0..32768 (sent as their low
// 16 bits). The bias is a signed word: 32768 would arrive as the full negative bias, so it
// stops at 32767.
constexpr std::int32_t kLargestGain = 32768;
constexpr std::int32_t kLargestBias = 32767;

// The gain fields as the structure diagram shows them, with their captions and defaults.
struct GainField {
    const char* caption;
    const char* name;
    const char* text;
};
constexpr GainField kGainFields[] = {
    {"Kp", "Ed_Kp", "20"},        {"Ki", "Ed_Ki", "10"},
    {"Kd", "Ed_Kd", "20"},        {"Kaff", "Ed_Kaff", "0"},
    {"Kvff", "Ed_Kvff", "0"},     {"ILmt", "Ed_ILmt", "32767"},
    {"ELmt", "Ed_ELmt", "32767"}, {"OutLmt", "Ed_OutLmt", "32767"},
    {"Bias", "Ed_Bias", "0"},
};

} // namespace

ToolWindowUnit* createPIDForm(const ToolWindowContext& context) {
    return new TPIDForm(context);
}

TPIDForm::TPIDForm(const ToolWindowContext& context) : TToolForm(context, "PIDForm") {
    setWindowTitle("PID 调节");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    QFont font("Arial");
    font.setPixelSize(kFontPixels);
    setFont(font);
    resize(kDesignedWidth, kDesignedHeight);
    setWindowState(Qt::WindowMaximized);

    const PidPartContext parts{*this, session(), host(), *this};
    motions_ = std::make_unique<PidTestMotions>(parts);
    plot_ = std::make_unique<PidPlot>(parts);
    jog_ = std::make_unique<PidJog>(parts);
    // FormCreate's state (a forward test direction, no key holding a jog, no single test, the
    // plot's wrap count 0) is where the parts start.
    buildControls();
}

TPIDForm::~TPIDForm() = default;

void TPIDForm::buildControls() {
    auto* top = new QHBoxLayout;
    top->addWidget(plot_->createPlotArea(), 1);
    top->addWidget(createGainArea());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(motions_->createTestGroup(), 1);
    bottom->addWidget(jog_->createJogPanel());
    bottom->addWidget(plot_->createSignalGroup());
    // The controls scroll when the screen is smaller than the window's designed size.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

QWidget* TPIDForm::createGainArea() {
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = makePidLabel(area, "SERVO CONTROL STRUCTURE", "Label3D1");
    QFont titleFont("Arial");
    titleFont.setPixelSize(kTitleFontPixels);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet("color: olive;");
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // The servo control structure: the loop's terms with their gain fields.
    auto* image = new QFrame(area);
    image->setObjectName("Image1");
    image->setFrameShape(QFrame::Box);
    image->setStyleSheet("QFrame#Image1 { background: #f4f4ec; }");
    auto* grid = new QGridLayout(image);
    std::array<QLineEdit*, std::size(kGainFields)> edits{};
    int row = 0;
    for (const GainField& gain : kGainFields) {
        QLineEdit* edit = makePidEdit(this, gain.name, gain.text);
        edit->setFixedWidth(kGainFieldWidth);
        edits[static_cast<std::size_t>(row)] = edit;
        grid->addWidget(makePidLabel(image, gain.caption), row / kGainColumns,
                        (row % kGainColumns) * 2);
        grid->addWidget(edit, row / kGainColumns, (row % kGainColumns) * 2 + 1);
        ++row;
    }
    Ed_Kp = edits[0];
    Ed_Ki = edits[1];
    Ed_Kd = edits[2];
    Ed_Kaff = edits[3];
    Ed_Kvff = edits[4];
    Ed_ILmt = edits[5];
    Ed_ELmt = edits[6];
    Ed_OutLmt = edits[7];
    Ed_Bias = edits[8];
    grid->addWidget(new ServoStructureDiagram(image), kDiagramRow, 0, 1, 2 * kGainColumns);
    layout->addWidget(image);
    auto* buttons = new QHBoxLayout;
    Bt_ReadPID = makePidButton(area, "Bt_ReadPID", "读取控制卡参数");
    Bt_WritePID = makePidButton(area, "Bt_WritePID", "参数发给控制卡");
    connect(Bt_ReadPID, &QPushButton::clicked, this, &TPIDForm::Bt_ReadPIDClick);
    connect(Bt_WritePID, &QPushButton::clicked, this, &TPIDForm::Bt_WritePIDClick);
    buttons->addWidget(Bt_ReadPID);
    buttons->addWidget(Bt_WritePID);
    layout->addLayout(buttons);
    layout->addStretch();
    return area;
}

TPIDPlotBox* TPIDForm::plotBox() const {
    return plot_->plotBox();
}

QTimer* TPIDForm::mtnTimer() const {
    return motions_->mtnTimer();
}

QTimer* TPIDForm::stopTimer() const {
    return motions_->stopTimer();
}

QTimer* TPIDForm::drawingTimer() const {
    return plot_->drawingTimer();
}

QTimer* TPIDForm::recorderTimer() const {
    return plot_->recorderTimer();
}

int TPIDForm::testAxis() const {
    return plot_->testAxis();
}

std::uint16_t TPIDForm::tickedSignals() const {
    return plot_->tickedSignals();
}

// ---- opening and closing ----

void TPIDForm::FormShow() {
    // Maximised: the whole work area of its screen, also where no window manager places it.
    if (QScreen* shownOn = screen()) {
        setGeometry(shownOn->availableGeometry());
    }
    for (const GainField& gain : kGainFields) {
        findChild<QLineEdit*>(gain.name)->setText(gain.text);
    }
    if (TStatusFrm* status = host().statusFrame()) {
        status->timer()->stop();
    }
    resetCard();
    TCardConfig& card = session().currentCardConfig();
    QX_EncSns(card.EncoderSense);
    QX_LmtSns(card.LimitSense);
    for (std::uint16_t axis : {2, 3, 4, 1}) {
        QX_Axis(axis);
        QX_DrvRst();
        QX_SetIntrMsk(0);
        QX_ClrSts();
    }
    QX_AuStpOn();
    QX_LmtsOn();
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    qxplatform::sleepMilliseconds(kStatusPauseMs);
    std::uint16_t status = 0;
    QX_GetSts(&status);
    jog_->enableByLimitBits(status);
    Bt_WritePIDClick();
    plot_->setStartColours();
}

void TPIDForm::resetCard() {
    QX_Reset();
    qxplatform::sleepMilliseconds(kResetPauseMs);
    // The reset put the card back to its own servo cycle; the window converts millimetres and
    // seconds with the configured one, so the card runs at that again (as after start-up).
    QX_SetSmplTm(session().currentCardConfig().SampleTime);
}

void TPIDForm::FormClose() {
    motions_->stopTimers();
    plot_->stopTimers();
    QX_Reset();
    QX_Close();
    qxplatform::sleepMilliseconds(kResetPauseMs);
    host().runFirstShowAgain();
    // The whole idle state, so that a window closed during a test opens again with its
    // signal boxes usable.
    setIdleState();
    if (TStatusFrm* status = host().statusFrame()) {
        status->timer()->start();
    }
    PIDKeysActive = false;
    jog_->forgetKeys();
}

void TPIDForm::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            PIDKeysActive = true; // FormActivate
        } else {
            // The keys belong to the window that has the keyboard now (a question of this
            // window, another program): an arrow pressed there starts no jog behind it, and a
            // held key's release goes there, so the jog stops here instead of running on until
            // the axis meets its limit.
            PIDKeysActive = false;
            jog_->endKeyJogWithoutRelease();
        }
    }
    TToolForm::changeEvent(event);
}

// ---- gains ----

void TPIDForm::Bt_WritePIDClick() {
    PIDWrittenOk = false;
    QLineEdit* const fields[] = {Ed_Kp,   Ed_Ki,   Ed_Kd,   Ed_Kaff,  Ed_Kvff,
                                 Ed_ILmt, Ed_ELmt, Ed_Bias, Ed_OutLmt};
    std::array<std::int32_t, std::size(fields)> values{};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (!ReadIntEdit(fields[i], values[i])) {
            return;
        }
    }
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::int32_t largest = fields[i] == Ed_Bias ? kLargestBias : kLargestGain;
        if (!CheckIntRange(0, largest, values[i])) {
            fields[i]->setFocus();
            return;
        }
    }
    const auto word = [&values](std::size_t i) { return static_cast<std::uint16_t>(values[i]); };
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    QX_SetKp(word(0));
    QX_SetKi(word(1));
    QX_SetKd(word(2));
    QX_SetKaff(word(3));
    QX_SetKvff(word(4));
    QX_SetMtrBias(static_cast<std::int16_t>(values[7]));
    QX_SetILmt(word(5));
    QX_SetMtrLmt(word(8));
    QX_SetPosErr(word(6));
    QX_Update();
    if (QX_AxisOn() != crOk) {
        showPlainMessage(T("Axis on failed"));
    } else {
        PIDWrittenOk = true;
    }
}

void TPIDForm::Bt_ReadPIDClick() {
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    using Getter = TCardResult (*)(std::uint16_t*);
    const std::pair<Getter, QLineEdit*> reads[] = {
        {QX_GetKp, Ed_Kp},        {QX_GetKi, Ed_Ki},         {QX_GetKd, Ed_Kd},
        {QX_GetKaff, Ed_Kaff},    {QX_GetKvff, Ed_Kvff},     {QX_GetILmt, Ed_ILmt},
        {QX_GetMtrBias, Ed_Bias}, {QX_GetMtrLmt, Ed_OutLmt}, {QX_GetPosErr, Ed_ELmt},
    };
    for (const auto& [getter, edit] : reads) {
        std::uint16_t word = 0;
        getter(&word);
        edit->setText(QString::number(word));
    }
}

bool TPIDForm::writeGains() {
    Bt_WritePIDClick();
    return PIDWrittenOk;
}

// ---- control states ----

void TPIDForm::DisableTestControls() {
    motions_->setTestControlsEnabled(false);
}

void TPIDForm::EnableTestControls() {
    motions_->setTestControlsEnabled(true);
}

void TPIDForm::setIdleState() {
    jog_->setButtonsEnabled(true);
    plot_->setIdleControls();
    motions_->setIdleControls();
}

void TPIDForm::setRunningState(bool singleTest) {
    motions_->setContinuousControlsRunning();
    jog_->setButtonsEnabled(false);
    plot_->setRunningControls();
    motions_->disableSingleTestButtons(singleTest);
    plot_->StartSampling(motions_->SignalMask, motions_->Scales);
}

bool TPIDForm::testRunning() const {
    return motions_->testRunning();
}

void TPIDForm::stopTestTimers() {
    motions_->stopTimers();
}

void TPIDForm::endTestIfAxisInAlarm() {
    motions_->endTestIfAxisInAlarm();
}

void TPIDForm::stopSampling() {
    plot_->drawingTimer()->stop();
}

} // namespace kelmor
