// The shared bodies of the axis command set: reals turned into the card's fixed-point
// arguments, and the getters' queries with their reply forms.
#pragma once

#include "qx820.h"

#include <cstdint>

namespace qx820 {

// value × 65536: velocity, acceleration, gear ratio, acceleration limit.
inline constexpr double kScale16_16 = 65536.0;
// value × 2^32: jerk.
inline constexpr double kScale0_32 = 4294967296.0;

// trunc(value × scale) into argument; false for NaN, an infinity or a product outside the
// signed 32-bit range, which must never reach the conversion.
bool ScaleToArgument(double value, double scale, std::int32_t& argument);
// SendCommand with trunc(value × scale); 7 when the real cannot be scaled.
TCardResult SendScaledCommand(std::uint16_t code, double value, double scale);

// One query with argument words 0 and this many reply words; 0 or -1. The reply stays in
// lastReply().
TCardResult QueryReply(std::uint16_t code, std::uint16_t replyWords);
// Getters: each queries once and writes its out value only on success.
TCardResult GetSigned32(std::uint16_t code, std::int32_t* out);
TCardResult GetWord(std::uint16_t code, std::uint16_t* out);
// The signed reply × 2^-16.
TCardResult GetScaledValue(std::uint16_t code, double* out);
// The reply taken as unsigned, times the factor.
TCardResult GetUnsignedScaled(std::uint16_t code, double factor, double* out);

} // namespace qx820
