/*
 * Checks the conversion of command arguments from text to 32-bit integers and reals with tables of
 * accepted and refused spellings. An expected nullopt means that the text must be refused as a
 * whole, never read up to its first bad character. A last test writes reals with formatGeneralReal
 * and reads them back.
 */
#include "command_numbers.h"

#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

using kelmor::convertCommandInteger;
using kelmor::convertCommandReal;

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> expected;
};

// Decimal text must fit the signed range, so 2147483648 is refused. Hexadecimal text of up to
// eight digits is taken as a bit pattern instead: $FFFFFFFF gives -1. Blanks on either side are
// refused, as is a sign before the hexadecimal mark.
TEST(CommandNumbersTest, IntegersAreDecimalOrAHexadecimalPattern) {
    const IntegerCase cases[] = {
        {"0", 0},
        {"+12", 12},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"007", 7},
        {"$FFFF", 65535},
        {"0xffff", 65535},
        {"0XfF", 255},
        {"xFF", 255},
        {"XFF", 255},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$123456789", std::nullopt}, // nine digits
        {"-$1", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$G", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"\t1", std::nullopt},
        {"1 ", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(convertCommandInteger(entry.text), entry.expected);
    }
}

struct RealCase {
    const char* text;
    std::optional<double> expected;
};

// A digit on one side of the point is enough, but an exponent mark needs digits before and after
// it. A value too large for a double, such as 1e999, is refused and does not become infinity.
TEST(CommandNumbersTest, RealsAreDecimalWithAnOptionalExponent) {
    const RealCase cases[] = {
        {"2.5", 2.5},
        {"-1E-5", -1e-5},
        {"1e3", 1000.0},
        {"+3", 3.0},
        {"5.", 5.0},
        {".5", 0.5},
        {"1.5E+20", 1.5e20},
        {"0", 0.0},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"--1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"", std::nullopt},
        {"1e999", std::nullopt},
        {"$10", std::nullopt},
        {"1,5", std::nullopt},
        {"0x1p3", std::nullopt},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(convertCommandReal(entry.text), entry.expected);
    }
}

TEST(CommandNumbersTest, WrittenRealsReadBackUnchanged) {
    for (const double value : {1.0 / 3.0, 5e-5, 1e-5, -2.5, 100.0, 1.5e20, 123456789012345.0,
                               0.0001, 1e15, -7.25e-300}) {
        SCOPED_TRACE(value);
        const std::string written = qxplatform::formatGeneralReal(value);
        const auto read = convertCommandReal(written);
        ASSERT_TRUE(read.has_value()) << written;
        // Compares the texts, because writing may round off the last digits of a value such as
        // 1/3; writing the value read back must give the same text.
        EXPECT_EQ(qxplatform::formatGeneralReal(*read), written);
        // The tolerance is relative: for 100.0 it is 1e-12.
        EXPECT_NEAR(*read, value, std::abs(value) * 1e-14);
    }
}

} // namespace
