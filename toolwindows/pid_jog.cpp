/*
 * Drives the axis under test for as long as a jog button or arrow key is held. Both kinds of input
 * meet in jogStart, which enables the axis, sends the gains and starts a move towards a far
 * target, and in endJog, which stops it smoothly and sets the buttons by the limit switches. The
 * held flags record which key really started a jog, so that only such a key ends one.
 * createJogPanel must run first, because the other methods use its buttons.
 */
#include "pid_jog.h"

#include "operator_dialogs.h"
#include "pid_axis_limits.h"
#include "qx820.h"
#include "session.h"
#include "text_set.h"

#include "platform/clock.h"
#include "platform/message_hooks.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmor {
namespace {

constexpr std::uint32_t kJogStopPauseMs = 50;
// The sign alone gives the direction; the move is meant to end at the release, not at this
// position.
constexpr std::int32_t kJogTarget = 99999999;

} // namespace

PidJog::PidJog(const PidPartContext& context) : PidWindowPart(context) {}

QFrame* PidJog::createJogPanel() {
    auto* jog = new QFrame(&window());
    jog->setObjectName("FlatPanel2");
    jog->setFrameShape(QFrame::StyledPanel);
    jog->setToolTip("手动调整当前轴位置");
    auto* jogLayout = new QVBoxLayout(jog);
    Bt_XInc = makePidButton(jog, "Bt_XInc", "Inc");
    Bt_XDec = makePidButton(jog, "Bt_XDec", "Dec");
    jogLayout->addWidget(Bt_XInc);
    jogLayout->addWidget(Bt_XDec);
    jogLayout->addStretch();
    connect(Bt_XInc, &QPushButton::pressed, this, &PidJog::Bt_XIncMouseDown);
    connect(Bt_XDec, &QPushButton::pressed, this, &PidJog::Bt_XDecMouseDown);
    connect(Bt_XInc, &QPushButton::released, this, &PidJog::endJog);
    connect(Bt_XDec, &QPushButton::released, this, &PidJog::endJog);
    // Key events go to the focused control, so the filter sits on the application to see them
    // first. The hook uses both buttons, which exist by now.
    qApp->installEventFilter(this);
    return jog;
}

void PidJog::setButtonsEnabled(bool enabled) {
    Bt_XDec->setEnabled(enabled);
    Bt_XInc->setEnabled(enabled);
}

void PidJog::enableByLimitBits(std::uint16_t status) {
    // A triggered switch blocks only its own direction, so the axis can still be jogged back off
    // it.
    Bt_XInc->setEnabled((status & stsPosLmtTriggered) == 0);
    Bt_XDec->setEnabled((status & stsNegLmtTriggered) == 0);
}

void PidJog::endKeyJogWithoutRelease() {
    jogKey_.forget();
    // endJog sends a stop to the card, so it runs only when a key's jog is really under way.
    if (PIDLeftKeyHeld || PIDRightKeyHeld) {
        endJog();
        PIDLeftKeyHeld = PIDRightKeyHeld = false;
    }
}

void PidJog::forgetKeys() {
    PIDLeftKeyHeld = PIDRightKeyHeld = false;
    jogKey_.forget();
}

void PidJog::jogStart(std::int32_t target) {
    owner().DisableTestControls();
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    QX_AxisOff();
    QX_DrvRst();
    QX_AxisOn();
    QX_ClrSts();
    QX_LmtsOn();
    // Without this check the jog would run on whatever gains the card holds; a failed write ends
    // here, before a target is set.
    if (!owner().writeGains()) {
        operatorDialogs().messageBox(T("Error in writing PID parameters"),
                                     QApplication::applicationDisplayName(),
                                     qxplatform::kMbOk | qxplatform::kMbIconError);
        return;
    }
    const PidAxisLimits limits = pidAxisLimits(session(), testAxis());
    const TMachineParams& machine = session().MachineParams;
    QX_PrflT();
    QX_SetAcc(cardAcceleration(machine.ManualAcc, limits));
    QX_SetVel(cardVelocity(machine.ManualVel, limits));
    QX_SetPos(target);
    QX_Update();
}

void PidJog::Bt_XIncMouseDown() {
    jogStart(kJogTarget);
}

void PidJog::Bt_XDecMouseDown() {
    jogStart(-kJogTarget);
}

void PidJog::endJog() {
    QX_Axis(static_cast<std::uint16_t>(testAxis()));
    QX_SmthStp();
    QX_Update();
    QX_ClrSts();
    qxplatform::sleepMilliseconds(kJogStopPauseMs);
    // Read only after the stop, the clearing and the pause, so the buttons follow the axis's state
    // after the jog.
    std::uint16_t status = 0;
    QX_GetSts(&status);
    enableByLimitBits(status);
    owner().EnableTestControls();
}

bool PidJog::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        return PIDArrowKeyHook(*static_cast<QKeyEvent*>(event));
    }
    return false;
}

bool PidJog::PIDArrowKeyHook(const QKeyEvent& key) {
    const bool left = key.key() == Qt::Key_Left;
    if (!left && key.key() != Qt::Key_Right) {
        return false;
    }
    // In a field or a list the keys edit the field or choose, and jog nothing.
    const bool keysActive =
        owner().keysActive() && window().isVisible() && !takesArrowKeys(window().focusWidget());
    bool& held = left ? PIDLeftKeyHeld : PIDRightKeyHeld;
    switch (jogKey_.step(key, keysActive)) {
    case HeldJogKey::Step::PassOn: return false;
    case HeldJogKey::Step::Take: break;
    case HeldJogKey::Step::StartJog: {
        QPushButton* jog = left ? Bt_XDec : Bt_XInc;
        // A disabled button also bars its key. held then stays false, so the release sends no
        // stop, yet the key is still swallowed.
        if (jog->isEnabled()) {
            held = true;
            jog->setFocus();
            if (left) {
                Bt_XDecMouseDown();
            } else {
                Bt_XIncMouseDown();
            }
        }
        break;
    }
    case HeldJogKey::Step::EndJog:
        if (held) {
            endJog();
            held = false;
        }
        break;
    }
    return true;
}

} // namespace kelmor
