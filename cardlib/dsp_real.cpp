#include "dsp_real.h"

#include <cmath>

namespace qx820 {

std::optional<TDspReal> EncodeDspReal(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double magnitude = std::fabs(value);
    if (magnitude <= kDspRealZero) {
        return TDspReal{};
    }
    // frexp normalises to 0.5 <= fraction < 1, the same as halving or doubling until the
    // value lies there, without a loop.
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const double sign = value < 0.0 ? -1.0 : 1.0;
    TDspReal real;
    // Scaling the fraction by 2^31 is exact; a multiplication instead of a library call.
    constexpr double kMantissaScale = 2147483648.0;
    real.mantissa = static_cast<std::int32_t>(std::trunc(sign * fraction * kMantissaScale));
    real.exponent = exponent - 31;
    return real;
}

double DecodeDspReal(std::int32_t mantissa, std::int32_t exponentWord) {
    const std::int32_t exponent = (exponentWord & 0x8000) != 0
                                      ? static_cast<std::int16_t>(exponentWord & 0xFFFF)
                                      : exponentWord;
    return std::ldexp(static_cast<double>(mantissa), exponent);
}

void PutDspReal(const TDspReal& real, std::int32_t* slots) {
    slots[0] = real.mantissa;
    slots[1] = real.exponent;
}

} // namespace qx820
