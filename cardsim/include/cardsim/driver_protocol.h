// The driver's side of the request formats: the I/O-control codes and the packets the card
// library hands over, as the driver reads them (little-endian, packed).
#pragma once

#include <cstdint>

namespace cardsim {

inline constexpr std::uint32_t kIoctlSetSyncEvent = 0x220208;
inline constexpr std::uint32_t kIoctlSetBgCommands = 0x22020C;
inline constexpr std::uint32_t kIoctlGetBgResult = 0x220210;
inline constexpr std::uint32_t kIoctlCommand = 0x220214;
inline constexpr std::uint32_t kIoctlRegister = 0x220218;
inline constexpr std::uint32_t kIoctlGetIntr = 0x220220;

// The firmware's answer to command 19, the reset handshake.
inline constexpr std::uint32_t kCardIdentityWord = 0x51583832;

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

inline constexpr std::uint16_t kRegisterRead = 0;
inline constexpr std::uint16_t kRegisterWrite = 1;

// Card registers with a meaning of their own.
inline constexpr std::uint16_t kRegisterHardReset = 3;
inline constexpr std::uint16_t kRegisterCount = 32;

// Background command sets: a 4-byte header (group count, reserved), then per group a 4-byte
// header (reserved, entry count) and that many 16-byte command packets.
inline constexpr std::uint32_t kBgSetHeaderSize = 4;
inline constexpr std::uint32_t kBgGroupHeaderSize = 4;
inline constexpr std::uint32_t kBgEntrySize = 16;

} // namespace cardsim
