// The process-wide state of the card link: the current card, one device handle per card and
// the two request buffers every request goes through. Shared by all callers without locks.
#pragma once

#include "qx820.h"

#include "platform/card_protocol.h"
#include "platform/device_requests.h"

#include <array>
#include <cstdint>

namespace qx820 {

// One device name, and so one handle, per card number.
inline constexpr int kCardCount = qxprotocol::kCardSlots;

struct LinkState {
    std::int16_t currentCard = 0;
    std::array<qxplatform::DeviceHandle, kCardCount> cardHandles{};
    TCardCommandPacket commandPacket{};
    TCardRegisterPacket registerPacket{};
};

// Constant-initialised, so that every request reaches it without a call or a check.
extern constinit LinkState linkStateInstance;

inline LinkState& linkState() {
    return linkStateInstance;
}

} // namespace qx820
