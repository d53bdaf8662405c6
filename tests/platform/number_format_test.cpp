/*
 * Checks the conversion of reals to text and of text to numbers, first with fixed tables, then
 * against printf's "%.15g". The table and printfGeneral tests exercise formatGeneralReal, while
 * written runs writeGeneralReal in a guarded buffer and compares it with formatGeneralReal and
 * referenceGeneral. The random generators have fixed seeds, so a failing value comes back on the
 * next run. The printf references follow the process's numeric locale, which is why the locale
 * test has to restore it.
 */
#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace qxplatform;

TEST(NumberFormatTest, RealsInTheGeneralForm) {
    // At most 15 significant digits are kept. Fixed notation holds from 0.0001 up to below 1e15;
    // outside that range the exponent form is used, with no plus sign and no leading zeros, so
    // 0.00005 gives 5E-5 and 1.5e20 gives 1.5E20.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {12.5, "12.5"},
        {20.0, "20"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00005, "5E-5"},
        {0.00001, "1E-5"},
        {-0.00001, "-1E-5"},
        {1.5e20, "1.5E20"},
        {1e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {123456.789, "123456.789"},
        {1e-300, "1E-300"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatGeneralReal(value), text) << "value " << value;
    }
}

TEST(NumberFormatTest, IntegersParseOrAreRefused) {
    // The whole text must be one number: blanks around it are accepted, blanks after the sign or
    // trailing letters are not. Both ends of the 32-bit range parse, and 2147483648, one past the
    // top, is refused instead of wrapping to a negative number.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"12", 12},
        {" -3 ", -3},
        {"+7", 7},
        {"0x10", 16},
        {"$1F", 31},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"12abc", std::nullopt},
        {"0x", std::nullopt},
        {"- 5", std::nullopt},
        {"--5", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseInteger(text), expected) << '"' << text << '"';
    }
}

TEST(NumberFormatTest, RealsParseOrAreRefused) {
    // The words nan and inf are refused although strtod would take them, and 1e999 is refused
    // because it exceeds the range of a double.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.5", 1.5},
        {" 2 ", 2.0},
        {"-0.25", -0.25},
        {"1e3", 1000.0},
        {"+4.5", 4.5},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"", std::nullopt},
        {"1e999", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseReal(text), expected) << '"' << text << '"';
    }
}

TEST(NumberFormatTest, TheDecimalPointStaysAPointInAnyLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that previous points to.
    const std::string saved = previous != nullptr ? previous : "C";
    // Where no comma locale is installed this still checks the C locale.
    for (const char* commaLocale : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        // A null result means the locale is not installed and leaves the current one in force, so
        // the loop goes on to the next name.
        if (std::setlocale(LC_NUMERIC, commaLocale) != nullptr) {
            break;
        }
    }
    EXPECT_EQ(formatGeneralReal(2.5), "2.5");
    EXPECT_EQ(parseReal("2.5"), 2.5);
    // The locale belongs to the whole process; left on a comma locale, snprintf in the reference
    // helpers would write 2,5 for 2.5.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace

namespace {

// What printf's "%.15g" writes, for values it writes in fixed notation.
std::string printfGeneral(double value) {
    char text[64];
    // The longest result has 22 characters, such as a negative value with 15 digits and a
    // three-digit exponent, so 64 is ample.
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

TEST(NumberFormatTest, ShortDecimalsAreWrittenAsTheGeneralConversionWritesThem) {
    // Values with few decimals, their neighbours one step away, and values with more digits
    // than 15, across the fixed-notation range.
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<std::int64_t> wholes(-999999999999999, 999999999999999);
    std::uniform_int_distribution<int> decimals(0, 8);
    std::uniform_real_distribution<double> exponents(-4.0, 15.0);
    for (int round = 0; round < 20000; ++round) {
        const int places = decimals(random);
        // The shift by 0 to 49 bits spreads the sizes, which would otherwise nearly all have 14 or
        // 15 digits: 999999999999999 shifted by 49 is 1.
        const std::int64_t whole = wholes(random) >> (random() % 50);
        std::vector<double> values = {static_cast<double>(whole) / std::pow(10.0, places)};
        // One step up and one step down: these are no longer the nearest double to a short
        // decimal, yet have to round to the same 15 digits as printf gives.
        values.push_back(std::nextafter(values[0], 1e300));
        values.push_back(std::nextafter(values[0], -1e300));
        // A uniform exponent gives each power of ten an equal share, where a uniform value would
        // almost never be small.
        values.push_back(std::pow(10.0, exponents(random)) * (round % 2 == 0 ? 1.0 : -1.0));
        for (const double value : values) {
            // Outside this range printf writes an exponent such as e-05, which differs from the
            // stored form E-5, so a direct comparison would fail.
            if (value == 0.0 || std::fabs(value) < 1e-4 || std::fabs(value) >= 1e15) {
                continue;
            }
            // ASSERT stops at the first mismatch instead of reporting thousands, and hexfloat
            // prints the exact double.
            ASSERT_EQ(formatGeneralReal(value), printfGeneral(value)) << std::hexfloat << value;
        }
    }
    // 0.1 + 0.2 is slightly above 0.3 and loses the excess at 15 digits. 1e14 + 0.5 is stored
    // exactly and lies halfway between two 15-digit numbers; the tie goes to the even one,
    // 100000000000000.
    const std::pair<double, const char*> cases[] = {
        {0.1 + 0.2, "0.3"},         {-0.001, "-0.001"},
        {123.4560, "123.456"},      {1e14 + 0.5, "100000000000000"},
        {0.0001, "0.0001"},         {999999999999999.0, "999999999999999"},
        {-12.000001, "-12.000001"}, {1.0000005, "1.0000005"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(formatGeneralReal(value), text) << "value " << value;
    }
}

} // namespace

namespace {

// printf's "%.15g" with its exponent in the stored form (e+20 -> E20, e-05 -> E-5); zero of
// either sign is "0".
std::string referenceGeneral(double value) {
    // Handled first because printf writes negative zero as -0.
    if (value == 0.0) {
        return "0";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    const std::string printed = text;
    const auto exponentAt = printed.find('e');
    if (exponentAt == std::string::npos) {
        return printed;
    }
    std::string exponent = printed.substr(exponentAt + 2);
    // Strips leading zeros but keeps the last digit. For 1e-05 the text after the sign is 05, the
    // first nonzero is at 1, and 5 remains, giving 1E-5.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return printed.substr(0, exponentAt) + "E" + (printed[exponentAt + 1] == '-' ? "-" : "") +
           exponent;
}

// The form written into a caller's buffer, checked to stay inside the room it promises.
std::string written(double value) {
    // Eight spare bytes past the promised room take a small overrun without leaving the array, and
    // the # filler makes it visible, as no number contains that character.
    char buffer[kGeneralRealMaxChars + 8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const char* end = writeGeneralReal(buffer, value);
    EXPECT_LE(end - buffer, static_cast<std::ptrdiff_t>(kGeneralRealMaxChars));
    EXPECT_EQ(buffer[kGeneralRealMaxChars], '#');
    // The length comes from the returned end, not from a terminator. The cast gives both pointers
    // the same type, which the range constructor requires.
    return std::string(static_cast<const char*>(buffer), end);
}

TEST(NumberFormatTest, TheBufferFormWritesWhatTheGeneralFormWrites) {
    const double edges[] = {0.0,
                            -0.0,
                            1e-5,
                            -1e-5,
                            0.1 + 0.2,
                            123456.789,
                            1e15,
                            -1e15,
                            1e15 - 1,
                            -(1e15 - 1),
                            1e14 + 0.5,
                            0.0001,
                            0.000099999,
                            1.0,
                            -1.0,
                            4.0,
                            -2.0,
                            0.5,
                            9007199254740992.0,
                            1e300,
                            -1.5e300,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (const double value : edges) {
        EXPECT_EQ(written(value), formatGeneralReal(value)) << std::hexfloat << value;
        // An infinity is only held to the agreement of the two forms, not to printf's spelling.
        if (std::isfinite(value)) {
            EXPECT_EQ(written(value), referenceGeneral(value)) << std::hexfloat << value;
        }
    }
    // Literal texts here do not depend on the reference helper, so an error shared with it would
    // still show.
    EXPECT_EQ(written(-0.0), "0");
    EXPECT_EQ(written(1e-5), "1E-5");
    EXPECT_EQ(written(-1e15), "-1E15");
    // NaN is never logged, but writing one stays inside the buffer.
    EXPECT_FALSE(written(std::numeric_limits<double>::quiet_NaN()).empty());
    // No particular text is expected for NaN; the bounds checks inside written are what count.
    EXPECT_FALSE(written(-std::numeric_limits<double>::quiet_NaN()).empty());

    // Every decimal of up to six places from small and from near-15-digit wholes.
    for (int places = 0; places <= 8; ++places) {
        const double scale = std::pow(10.0, places);
        for (std::int64_t whole = 1; whole <= 1000; ++whole) {
            // For whole = 1 this gives 1, 999999999999998 and 333333333: few digits, nearly the
            // full 15, and a run in between. With eight places the first becomes 1E-8, so the
            // exponent form is covered too.
            for (const std::int64_t k : {whole, 999999999999999 - whole, whole * 333333333}) {
                const double value = static_cast<double>(k) / scale;
                ASSERT_EQ(written(value), referenceGeneral(value)) << std::hexfloat << value;
                ASSERT_EQ(written(-value), referenceGeneral(-value)) << std::hexfloat << value;
            }
        }
    }

    // Whole numbers, short decimals and arbitrary bit patterns over the whole range.
    std::mt19937_64 random(20261217);
    std::uniform_int_distribution<std::int64_t> wholes(-999999999999999, 999999999999999);
    std::uniform_int_distribution<int> decimals(0, 8);
    for (int round = 0; round < 20000; ++round) {
        const std::int64_t whole = wholes(random) >> (random() % 50);
        std::uint64_t bits = random();
        double arbitrary = 0.0;
        // Copies the bits unchanged, so every sign, exponent and fraction can occur, subnormals
        // included.
        std::memcpy(&arbitrary, &bits, sizeof arbitrary);
        for (const double value :
             {static_cast<double>(whole),
              static_cast<double>(whole) / std::pow(10.0, decimals(random)), arbitrary}) {
            // Bit patterns with all exponent bits set are infinities or NaN, which the reference
            // does not cover.
            if (!std::isfinite(value)) {
                continue;
            }
            ASSERT_EQ(written(value), referenceGeneral(value)) << std::hexfloat << value;
        }
    }
}

} // namespace
