#include "dsp_real_words.h"

#include <cmath>

namespace cardsim {
namespace {
constexpr double kSmallestNonZero = 1e-12;
constexpr int kMantissaBits = 31;
} // namespace

DspRealWords toDspReal(double value) {
    if (!std::isfinite(value) || std::fabs(value) <= kSmallestNonZero) {
        return {};
    }
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    return {static_cast<std::int32_t>(std::ldexp(fraction, kMantissaBits)),
            exponent - kMantissaBits};
}

double fromDspReal(std::int32_t mantissa, std::int32_t exponent) {
    return std::ldexp(static_cast<double>(mantissa), exponent);
}

} // namespace cardsim
