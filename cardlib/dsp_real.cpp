#include "dsp_real.h"

#include <bit>
#include <cmath>

namespace qx820 {
namespace {

constexpr int kFractionBits = 52;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kExponentFieldMask = 0x7FF;
// The exponent field of a fraction in [0.5, 1).
constexpr std::int32_t kFractionExponentOffset = 1022;
constexpr std::int32_t kMantissaBits = 31;
// The 53-bit significand keeps its top 31 bits.
constexpr int kDroppedSignificandBits = 53 - kMantissaBits;

} // namespace

std::optional<TDspReal> EncodeDspReal(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    if (std::fabs(value) <= kDspRealZero) {
        return TDspReal{};
    }
    // Every magnitude above kDspRealZero is a normal double, value = significand × 2^(field −
    // 1075) with the hidden bit set in the 53-bit significand. Normalised to a fraction in
    // [0.5, 1), that is significand / 2^53 × 2^(field − 1022); the card's mantissa is the
    // fraction times 2^31, truncated: the top 31 bits of the significand. Read from the bits,
    // without a library call, and exactly what halving or doubling into [0.5, 1) would give.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto field = static_cast<std::int32_t>((bits >> kFractionBits) & kExponentFieldMask);
    const std::uint64_t significand = (bits & kFractionMask) | kHiddenBit;
    const auto magnitude = static_cast<std::int32_t>(significand >> kDroppedSignificandBits);
    TDspReal real;
    real.mantissa = value < 0.0 ? -magnitude : magnitude;
    real.exponent = field - kFractionExponentOffset - kMantissaBits;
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
