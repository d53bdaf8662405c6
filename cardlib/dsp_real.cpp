#include "dsp_real.h"

#include <cmath>

namespace qx820 {

double DecodeDspReal(std::int32_t mantissa, std::int32_t exponentWord) {
    const std::int32_t exponent = (exponentWord & 0x8000) != 0
                                      ? static_cast<std::int16_t>(exponentWord & 0xFFFF)
                                      : exponentWord;
    return std::ldexp(static_cast<double>(mantissa), exponent);
}

} // namespace qx820
