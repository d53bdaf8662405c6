// The exports that open, reset, close and select cards.
#include "qx820.h"

#include "library_state.h"
#include "link_state.h"
#include "transport.h"

#include "platform/card_protocol.h"
#include "platform/clock.h"

#include <cstdio>

using namespace qx820;

namespace {

// Counts replies with the wrong identity word; a query that fails outright is not repeated.
constexpr int kHandshakeAttempts = 3;
constexpr std::uint32_t kHardResetHoldMilliseconds = 1000;
constexpr std::uint32_t kHardResetSettleMilliseconds = 2000;
constexpr std::uint32_t kLargestDeviceIndex = 3;

// Returns a reference into the per-card table, so QX_Open and QX_Close change the stored handle
// itself. currentCard must be a valid index, which the two selecting exports check before storing
// it.
qxplatform::DeviceHandle& currentHandle() {
    LinkState& link = linkState();
    return link.cardHandles[static_cast<std::size_t>(link.currentCard)];
}

} // namespace

extern "C" {

// A card that is already open is left alone: crOk comes back with no new handshake and the map
// state is kept.
QX_API TCardResult QX_Open(void) {
    qxplatform::DeviceHandle& handle = currentHandle();
    if (qxplatform::isValidDeviceHandle(handle)) {
        return crOk;
    }
    // The name is the prefix and the card number as two hex digits, so card 2 ends in 02.
    char deviceName[sizeof qxprotocol::kDeviceNamePrefix + 2];
    std::snprintf(deviceName, sizeof deviceName, "%s%02x", qxprotocol::kDeviceNamePrefix,
                  static_cast<unsigned>(linkState().currentCard));
    handle = qxplatform::openDevice(deviceName);
    if (handle == qxplatform::kInvalidDeviceHandle) {
        return crLinkError;
    }
    return QX_Reset();
}

QX_API TCardResult QX_Close(void) {
    qxplatform::DeviceHandle& handle = currentHandle();
    if (qxplatform::isValidDeviceHandle(handle)) {
        qxplatform::closeDevice(handle);
        handle = qxplatform::kInvalidDeviceHandle;
    }
    return crOk;
}

// The map state is cleared before the card is asked, so it is gone even when the reset fails.
QX_API TCardResult QX_Reset(void) {
    ClearMapState();
    for (int attempt = 0; attempt < kHandshakeAttempts; ++attempt) {
        if (QueryCommand(qxprotocol::codes::kReset, 0, 0, 2) != 0) {
            return crLinkError;
        }
        if (static_cast<std::uint32_t>(lastReply()) == qxprotocol::kCardIdentityWord) {
            return crOk;
        }
    }
    return crLinkError;
}

// Blocks the calling thread for at least three seconds: one between the write and the read of the
// register, two after it. The map state is not cleared here.
QX_API TCardResult QX_HardRst(void) {
    WriteRegister(qxprotocol::kRegisterHardReset, 0);
    qxplatform::sleepMilliseconds(kHardResetHoldMilliseconds);
    ReadRegister(qxprotocol::kRegisterHardReset);
    qxplatform::sleepMilliseconds(kHardResetSettleMilliseconds);
    return crOk;
}

// Only the index changes; handles of other cards stay open in their slots.
QX_API TCardResult QX_SwitchtoCardNo(int16_t cardNumber) {
    if (cardNumber < 0 || cardNumber >= kCardCount) {
        return crLinkError;
    }
    linkState().currentCard = cardNumber;
    return crOk;
}

QX_API int16_t QX_GetCurrentCardNo(void) {
    return linkState().currentCard;
}

QX_API TCardResult QX_SetDeviceIndex(uint32_t deviceIndex) {
    if (deviceIndex > kLargestDeviceIndex) {
        return crBadDeviceIndex;
    }
    linkState().currentCard = static_cast<std::int16_t>(deviceIndex);
    return crOk;
}

} // extern "C"
