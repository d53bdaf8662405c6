// The command transport: queries, commands confirmed by the card's checksum echo, command
// lists with resynchronisation, register access, and opening the card on first use.
#pragma once

#include "platform/card_protocol.h"

#include <cstdint>

namespace qx820 {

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
