// The driver's side of the request formats: the packets the card library hands over, as the
// driver reads them (little-endian, packed), and the protocol's codes the driver uses.
#pragma once

#include "platform/card_protocol.h"

#include <cstdint>

namespace cardsim {

using qxprotocol::kIoctlCommand;
using qxprotocol::kIoctlGetBgResult;
using qxprotocol::kIoctlGetIntr;
using qxprotocol::kIoctlRegister;
using qxprotocol::kIoctlSetBgCommands;
using qxprotocol::kIoctlSetSyncEvent;

using qxprotocol::kCardIdentityWord;

#pragma pack(push, 1)
struct CommandPacket {
    std::uint16_t code;
    std::uint16_t replyWords;
    std::uint16_t argWords;
    std::uint16_t reserved;
    std::int32_t reply;
    std::int32_t argument;
};

struct RegisterPacket {
    std::uint16_t registerNumber;
    std::uint16_t direction; // 0 read, 1 write
    std::uint16_t count;
    std::uint16_t reserved1;
    std::uint16_t data;
    std::uint16_t reserved2;
};
#pragma pack(pop)

static_assert(sizeof(CommandPacket) == 16);
static_assert(sizeof(RegisterPacket) == 12);

using qxprotocol::kRegisterCount;
using qxprotocol::kRegisterHardReset;
using qxprotocol::kRegisterRead;
using qxprotocol::kRegisterWrite;

using qxprotocol::kBgEntrySize;
using qxprotocol::kBgGroupHeaderSize;
using qxprotocol::kBgSetHeaderSize;

} // namespace cardsim
