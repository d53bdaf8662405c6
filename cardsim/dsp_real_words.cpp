#include "dsp_real_words.h"

#include "platform/card_protocol.h"

#include <bit>
#include <cmath>

namespace cardsim {
namespace {
using qxprotocol::kDspRealZero;
constexpr int kMantissaBits = 31;
constexpr double kMantissaScale = 2147483648.0; // 2^31
// Exponents whose power of two, times any 32-bit mantissa, stays a normal double: the
// product is then exact, as ldexp's result is.
constexpr std::int32_t kExactExponentLimit = 960;
constexpr int kDoubleExponentBias = 1023;
constexpr int kDoubleFractionBits = 52;

double powerOfTwo(std::int32_t exponent) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(exponent + kDoubleExponentBias)
                                 << kDoubleFractionBits);
}
} // namespace

DspRealWords toDspReal(double value) {
    if (!std::isfinite(value) || std::fabs(value) <= kDspRealZero) {
        return {};
    }
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    // The fraction lies in [0.5, 1): scaling it by 2^31 is exact.
    return {static_cast<std::int32_t>(fraction * kMantissaScale), exponent - kMantissaBits};
}

// Every real item goes through here, so the usual exponents skip the library call.
double fromDspReal(std::int32_t mantissa, std::int32_t exponent) {
    if (exponent >= -kExactExponentLimit && exponent <= kExactExponentLimit) {
        return static_cast<double>(mantissa) * powerOfTwo(exponent);
    }
    return std::ldexp(static_cast<double>(mantissa), exponent);
}

} // namespace cardsim
