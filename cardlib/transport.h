// The command transport: queries, commands confirmed by the card's checksum echo, command
// lists with resynchronisation, register access, and opening the card on first use.
#pragma once

#include <cstdint>

namespace qx820 {

// Driver request codes (device type 0x22, buffered, any access).
inline constexpr std::uint32_t kIoctlSetSyncEvent = 0x220208;
inline constexpr std::uint32_t kIoctlSetBgCommands = 0x22020C;
inline constexpr std::uint32_t kIoctlGetBgResult = 0x220210;
inline constexpr std::uint32_t kIoctlCommand = 0x220214;
inline constexpr std::uint32_t kIoctlRegister = 0x220218;
inline constexpr std::uint32_t kIoctlGetIntr = 0x220220;

// The reset command and the word the card's firmware answers it with.
inline constexpr std::uint16_t kCodeReset = 19;
inline constexpr std::uint32_t kCardIdentityWord = 0x51583832;
// Drops a garbled list item on the card before it is sent again.
inline constexpr std::uint16_t kCodeResynchronise = 104;
// The jerk command, whose argument must not be negative.
inline constexpr std::uint16_t kCodeSetJerk = 68;

inline constexpr std::uint16_t kRegisterHardReset = 3;

// Opens the current card when its slot holds no handle; 0 or -1.
int EnsureOpen();
// One unconfirmed request; the answer stays in the packet's reply field. 0 or -1.
int QueryCommand(std::uint16_t code, std::int32_t argument, std::uint16_t argWords,
                 std::uint16_t replyWords);
// The reply of the last request.
std::int32_t lastReply();
// One command confirmed by its echo: 0, 1 (refused), 7 (out of range) or -1.
std::int16_t SendCommand(std::uint16_t code, std::int32_t argument);
// Confirmed items in order, each resynchronised and repeated on a wrong echo: 0, 1 or -1.
std::int16_t SendCommandList(std::int16_t count, const std::int32_t* codes,
                             const std::int32_t* arguments);
// A register's value, or -1.
std::int32_t ReadRegister(std::uint16_t registerNumber);
// The data word after the write, or -1.
std::int32_t WriteRegister(std::uint16_t registerNumber, std::uint16_t value);
// One driver request on the current card, opening it first; false when either fails.
bool DriverRequest(std::uint32_t ioctlCode, const void* in, std::uint32_t inSize, void* out,
                   std::uint32_t outSize);

} // namespace qx820
