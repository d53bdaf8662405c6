// The card's real-number form: a signed 32-bit mantissa and an exponent, value =
// mantissa × 2^exponent, the mantissa normalised to 2^30 .. 2^31 − 1 in magnitude.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace qx820 {

struct TDspReal {
    std::int32_t mantissa = 0;
    std::int32_t exponent = 0;
};

// Magnitudes up to this encode as (0, 0).
inline constexpr double kDspRealZero = 1e-12;

namespace dsp_real_bits {
constexpr int kFractionBits = 52;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kExponentFieldMask = 0x7FF;
// The exponent field of a fraction in [0.5, 1).
constexpr std::int32_t kFractionExponentOffset = 1022;
constexpr std::int32_t kMantissaBits = 31;
// The 53-bit significand keeps its top 31 bits.
constexpr int kDroppedSignificandBits = 53 - kMantissaBits;
} // namespace dsp_real_bits

// The card's form of a finite real; nullopt for NaN and infinities, which it cannot carry.
// Inline: every real of every segment goes through here.
inline std::optional<TDspReal> EncodeDspReal(double value) {
    using namespace dsp_real_bits;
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
// The real of a mantissa and the exponent word the card answered: a word with bit 15 set is
// a negative 16-bit exponent.
double DecodeDspReal(std::int32_t mantissa, std::int32_t exponentWord);
// The two words of an encoded real into two consecutive argument slots.
inline void PutDspReal(const TDspReal& real, std::int32_t* slots) {
    slots[0] = real.mantissa;
    slots[1] = real.exponent;
}

} // namespace qx820
