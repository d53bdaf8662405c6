// The card's real words: item words read back to the very double the host encoded, for any
// exponent a stream may carry, and reals turned into normalised words.
#include "cardsim/dsp_real_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using cardsim::fromDspReal;
using cardsim::toDspReal;

// A word pair stands for mantissa · 2^exponent, and ldexp gives the expected double. The exponents
// run past both ends of the double range: 2^30 with 993 is still finite, the lowest mantissa with
// 993 is minus infinity, and 1 with -1100 is 0.
TEST(DspRealWordsTest, WordsReadBackExactlyForEveryExponent) {
    constexpr std::int32_t kMantissas[] = {0,
                                           1,
                                           -1,
                                           1073741824,
                                           -1610612736,
                                           std::numeric_limits<std::int32_t>::max(),
                                           std::numeric_limits<std::int32_t>::min()};
    constexpr std::int32_t kExponents[] = {-1100, -1075, -1050, -1000, -961, -960, -959, -31, -1,
                                           0,     1,     30,    959,   960,  961,  992,  993, 1100};
    for (const std::int32_t mantissa : kMantissas) {
        for (const std::int32_t exponent : kExponents) {
            const double expected = std::ldexp(static_cast<double>(mantissa), exponent);
            EXPECT_EQ(fromDspReal(mantissa, exponent), expected) << mantissa << " " << exponent;
        }
    }
}

TEST(DspRealWordsTest, RealsBecomeNormalisedWords) {
    // A normalised mantissa has a magnitude from 2^30 up to 2^31, so 0.75 is 1610612736 · 2^-31.
    // Zero, NaN and the tiny 1e-13 all become a pair of zeros.
    const struct {
        double value;
        std::int32_t mantissa;
        std::int32_t exponent;
    } cases[] = {
        {1.0, 1073741824, -30},
        {0.75, 1610612736, -31},
        {-3.0, -1610612736, -29},
        {1e-13, 0, 0},
        {0.0, 0, 0},
        {std::nan(""), 0, 0},
        {0x3FFFFFFF, 2147483646, -1},
    };
    for (const auto& c : cases) {
        const cardsim::DspRealWords words = toDspReal(c.value);
        EXPECT_EQ(words.mantissa, c.mantissa) << c.value;
        EXPECT_EQ(words.exponent, c.exponent) << c.value;
    }
    // These values do not fit a mantissa exactly. With a magnitude of at least 2^30, being off by
    // less than one unit costs under 1e-9 of the value.
    for (const double value : {0.1, -1234.5678, 1e10, 3.0e-9}) {
        const cardsim::DspRealWords words = toDspReal(value);
        EXPECT_NEAR(fromDspReal(words.mantissa, words.exponent), value, std::fabs(value) * 1e-9);
    }
}

} // namespace
