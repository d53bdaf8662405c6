#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

using namespace qxplatform;

TEST(NumberFormatTest, RealsInTheGeneralForm) {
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
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"12", 12},           {" -3 ", -3},          {"+7", 7},
        {"0x10", 16},         {"$1F", 31},           {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},                 {"1.5", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt},    {"12abc", std::nullopt},
        {"0x", std::nullopt},  {"- 5", std::nullopt}, {"--5", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseInteger(text), expected) << '"' << text << '"';
    }
}

TEST(NumberFormatTest, RealsParseOrAreRefused) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.5", 1.5},          {" 2 ", 2.0},          {"-0.25", -0.25},
        {"1e3", 1000.0},       {"+4.5", 4.5},         {"1,5", std::nullopt},
        {"abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt},
        {"", std::nullopt},    {"1e999", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(parseReal(text), expected) << '"' << text << '"';
    }
}

TEST(NumberFormatTest, TheDecimalPointStaysAPointInAnyLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    // Where no comma locale is installed this still checks the C locale.
    for (const char* commaLocale : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, commaLocale) != nullptr) {
            break;
        }
    }
    EXPECT_EQ(formatGeneralReal(2.5), "2.5");
    EXPECT_EQ(parseReal("2.5"), 2.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
