/*
 * Writes a card's recorded settings back to it, the card-wide ones first and then each axis's
 * interrupt mask. The axis calls carry no axis number, so QX_Axis() must select the axis before
 * them. The session is only read; the calls go to the card the library addresses, so callers
 * switch the library to CurrentCardNo beforehand.
 */
#include "card_setup_sequences.h"

#include "qx820.h"
#include "session.h"

#include "platform/clock.h"

#include <cstdint>

namespace kelmor {
namespace {

constexpr std::uint32_t kSenseSettleMs = 20; // lets the card take a new sense setting
constexpr std::uint32_t kAxisSettleMs = 2;

bool hasEncoderSense(std::uint8_t cardType) {
    return cardType != kCardTypeRB && cardType != kCardTypeRD;
}

void sendCardSettings(const TCardConfig& card) {
    QX_SetIntrTm(static_cast<std::uint16_t>(card.IntrTime));
    QX_LmtSns(card.LimitSense);
    qxplatform::sleepMilliseconds(kSenseSettleMs);
    if (hasEncoderSense(card.CardType)) {
        QX_EncSns(card.EncoderSense);
    }
    qxplatform::sleepMilliseconds(kSenseSettleMs);
}

// Axes count from 1 and the records from 0: axis 4 reads element 3 of the current card's row.
std::uint16_t interruptMask(const Session& session, int axis) {
    return static_cast<std::uint16_t>(session.AxisParams[session.CurrentCardNo][axis - 1].IntrMask);
}

} // namespace

void setUpSwitchedCard(const Session& session) {
    sendCardSettings(session.CardConfig[session.CurrentCardNo]);
    for (int axis = 1; axis <= kAxesPerCard; ++axis) {
        QX_Axis(static_cast<std::uint16_t>(axis));
        QX_SetIntrMsk(interruptMask(session, axis));
    }
}

void setUpReloadedCard(const Session& session) {
    sendCardSettings(session.CardConfig[session.CurrentCardNo]);
    QX_Update();
    for (int axis = 1; axis <= kAxesPerCard; ++axis) {
        QX_Axis(static_cast<std::uint16_t>(axis));
        QX_SetIntrMsk(interruptMask(session, axis));
        QX_ClrSts();
        qxplatform::sleepMilliseconds(kAxisSettleMs);
    }
    QX_Axis(1);
    QX_MltiUpdt(kAllAxesMask);
}

} // namespace kelmor
