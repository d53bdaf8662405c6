/*
 * Turns real values into the card's 32-bit arguments and the card's replies back into numbers.
 * Scaled commands are checked for range before anything is sent; getters run one query through
 * QueryReply and convert what lastReply() holds. That reply is shared state, so each getter reads
 * it right after its own query.
 */
#include "axis_encoding.h"

#include "transport.h"

#include <cmath>
#include <limits>

namespace qx820 {

// Truncation goes toward zero and comes before the range check: with scale 65536, 1.5 gives 98304
// and -0.00001 gives 0.
bool ScaleToArgument(double value, double scale, std::int32_t& argument) {
    const double product = std::trunc(value * scale);
    // The comparisons are false for NaN, so it is refused together with the out-of-range.
    if (!(product >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          product <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
        return false;
    }
    argument = static_cast<std::int32_t>(product);
    return true;
}

TCardResult SendScaledCommand(std::uint16_t code, double value, double scale) {
    std::int32_t argument = 0;
    if (!ScaleToArgument(value, scale, argument)) {
        return crBadArgument;
    }
    return SendCommand(code, argument);
}

TCardResult QueryReply(std::uint16_t code, std::uint16_t replyWords) {
    return QueryCommand(code, 0, 0, replyWords) == 0 ? crOk : crLinkError;
}

TCardResult GetSigned32(std::uint16_t code, std::int32_t* out) {
    if (QueryReply(code, 2) != crOk) {
        return crLinkError;
    }
    *out = lastReply();
    return crOk;
}

// Keeps the low 16 bits of the reply: 65538 gives 2 and -1 gives 65535.
TCardResult GetWord(std::uint16_t code, std::uint16_t* out) {
    if (QueryReply(code, 2) != crOk) {
        return crLinkError;
    }
    *out = static_cast<std::uint16_t>(static_cast<std::uint32_t>(lastReply()) & 0xFFFFu);
    return crOk;
}

TCardResult GetScaledValue(std::uint16_t code, double* out) {
    if (QueryReply(code, 2) != crOk) {
        return crLinkError;
    }
    *out = static_cast<double>(lastReply()) / kScale16_16;
    return crOk;
}

// The unsigned step makes the top bit part of the value: a reply of -1 counts as 4294967295 before
// the factor.
TCardResult GetUnsignedScaled(std::uint16_t code, double factor, double* out) {
    if (QueryReply(code, 2) != crOk) {
        return crLinkError;
    }
    *out = static_cast<double>(static_cast<std::uint32_t>(lastReply())) * factor;
    return crOk;
}

} // namespace qx820
