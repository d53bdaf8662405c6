// The firmware's real-number words: mantissa × 2^exponent, as list items carry them and as
// the coordinated queries answer.
#pragma once

#include "platform/export.h"

#include <cstdint>

namespace cardsim {

struct DspRealWords {
    std::int32_t mantissa = 0;
    std::int32_t exponent = 0;
};

// Normalised words of a real (0 for magnitudes up to 1e-12 and for non-finite values).
QXPLATFORM_API DspRealWords toDspReal(double value);
// The real of two words as they arrive in items (the exponent sign-extended).
QXPLATFORM_API double fromDspReal(std::int32_t mantissa, std::int32_t exponent);

} // namespace cardsim
