// The card's real-number form: a signed 32-bit mantissa and an exponent, value =
// mantissa × 2^exponent, the mantissa normalised to 2^30 .. 2^31 − 1 in magnitude.
#pragma once

#include "platform/card_protocol.h"

#include <cstdint>
#include <optional>

namespace qx820 {

struct TDspReal {
    std::int32_t mantissa = 0;
    std::int32_t exponent = 0;
};

// Magnitudes up to this encode as (0, 0).
using qxprotocol::kDspRealZero;

// The card's form of a finite real; nullopt for NaN and infinities, which it cannot carry.
std::optional<TDspReal> EncodeDspReal(double value);
// The real of a mantissa and the exponent word the card answered: a word with bit 15 set is
// a negative 16-bit exponent.
double DecodeDspReal(std::int32_t mantissa, std::int32_t exponentWord);
// The two words of an encoded real into two consecutive argument slots.
void PutDspReal(const TDspReal& real, std::int32_t* slots);

} // namespace qx820
