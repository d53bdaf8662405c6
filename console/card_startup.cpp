/*
 * Brings the current card to its configured state through QX820 calls and samples its axes for the
 * start-up warnings. Setup and alarm reading both select an axis and then work on the selected
 * one, so each finishes on axis 1. Configuration, interrupt masks and the axis-in-use flags are
 * read from the session at the time of the call.
 */
#include "card_startup.h"

#include "qx820.h"
#include "session.h"

#include "platform/clock.h"

#include <array>
#include <cstdint>

namespace kelmor {
namespace {

constexpr std::uint32_t kSenseSettleMs = 20;
constexpr std::uint32_t kAxisSettleMs = 2;

bool axisInUse(int axis) {
    switch (axis) {
    case 1: return session().MachineParams.AxisInUse1;
    case 2: return session().MachineParams.AxisInUse2;
    case 3: return session().MachineParams.AxisInUse3;
    default: return session().MachineParams.AxisInUse4;
    }
}

} // namespace

bool openAndResetCard() {
    const TCardResult opened = QX_Open();
    // Storing both results before testing them keeps && from skipping the reset when opening
    // failed.
    const TCardResult reset = QX_Reset();
    return opened == crOk && reset == crOk;
}

void setUpCurrentCard() {
    const TCardConfig& card = session().currentCardConfig();
    if (card.CardType == kCardTypeRA) {
        QX_SetSmplTm(card.SampleTime);
    }
    QX_LmtSns(card.LimitSense);
    qxplatform::sleepMilliseconds(kSenseSettleMs);
    if (card.CardType != kCardTypeRB && card.CardType != kCardTypeRD) {
        QX_EncSns(card.EncoderSense);
    }
    qxplatform::sleepMilliseconds(kSenseSettleMs);
    for (int axis = 1; axis <= kAxesPerCard; ++axis) {
        QX_Axis(static_cast<uint16_t>(axis));
        // The cast keeps the low 16 bits of the stored 32-bit mask: 0x10003 is passed as 0x0003.
        QX_SetIntrMsk(static_cast<std::uint16_t>(
            session().axisParams(session().CurrentCardNo, axis).IntrMask));
        QX_ClrSts();
        qxplatform::sleepMilliseconds(kAxisSettleMs);
    }
    QX_Axis(1);
    QX_MltiUpdt(kAllAxesMask);
}

StartupAxisAlarms readStartupAxisAlarms() {
    StartupAxisAlarms alarms;
    // Axis 1 is read last so that it stays selected.
    for (const int axis : {2, 3, 4, 1}) {
        std::uint16_t status = 0;
        QX_Axis(static_cast<uint16_t>(axis));
        // A failed read or an axis not in use counts as status 0 and so raises neither warning.
        if (QX_GetSts(&status) != crOk || !axisInUse(axis)) {
            status = 0;
        }
        alarms.servoAlarm = alarms.servoAlarm || (status & stsServoAlm) != 0;
        alarms.limitTriggered =
            alarms.limitTriggered || (status & (stsPosLmtTriggered | stsNegLmtTriggered)) != 0;
    }
    return alarms;
}

} // namespace kelmor
