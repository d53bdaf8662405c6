#include "number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace qxplatform {
namespace {

std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A value with at most this many decimals is written without the general conversion.
constexpr int kShortDecimals = 6;
constexpr double kDecimalScales[kShortDecimals + 1] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
constexpr std::uint64_t kIntegerScales[kShortDecimals + 1] = {1,     10,     100,    1000,
                                                              10000, 100000, 1000000};
// Fixed notation with 15 significant digits covers magnitudes from 1E-4 to below 1E15.
constexpr double kSmallestFixed = 1e-4;
constexpr double kLargestDigits = 1e15;

// The decimal whole / 10^decimals, without trailing zeros in its fraction.
char* writeDecimal(char* out, bool negative, std::uint64_t whole, int decimals) {
    if (negative) {
        *out++ = '-';
    }
    out = std::to_chars(out, out + kGeneralRealMaxChars - 1, whole / kIntegerScales[decimals]).ptr;
    std::uint64_t fraction = whole % kIntegerScales[decimals];
    if (fraction != 0) {
        int digits = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *out++ = '.';
        char* const first = out;
        out += digits;
        for (char* at = out; at != first; fraction /= 10) {
            *--at = static_cast<char>('0' + fraction % 10);
        }
    }
    return out;
}

// The general form of a value that is the nearest double to k / 10^d for a whole k of at
// most 15 digits and d up to kShortDecimals (coordinates and settings usually are): rounding
// to 15 significant digits gives that decimal exactly, so it is written from k directly.
// Null for every other value.
char* writeShortDecimal(char* out, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= kSmallestFixed && magnitude < kLargestDigits)) {
        return nullptr;
    }
    // Tried first at the most decimals: two decimals of at most 15 digits never have the same
    // nearest double, so a match there is the decimal the smallest count would find, only
    // with trailing zeros (which are dropped). Without a match (the product may have been
    // rounded), every count is tried from none up.
    const double mostScaled = std::nearbyint(magnitude * kDecimalScales[kShortDecimals]);
    if (mostScaled < kLargestDigits && mostScaled / kDecimalScales[kShortDecimals] == magnitude) {
        return writeDecimal(out, value < 0.0, static_cast<std::uint64_t>(mostScaled),
                            kShortDecimals);
    }
    for (int decimals = 0; decimals <= kShortDecimals; ++decimals) {
        const double scaled = std::nearbyint(magnitude * kDecimalScales[decimals]);
        if (scaled >= kLargestDigits) {
            return nullptr;
        }
        if (scaled / kDecimalScales[decimals] == magnitude) {
            return writeDecimal(out, value < 0.0, static_cast<std::uint64_t>(scaled), decimals);
        }
    }
    return nullptr;
}

// Every other value: the general conversion to 15 significant digits, its exponent (e+20,
// e-05) rewritten to the stored form (E20, E-5).
char* writeConverted(char* out, double value) {
    // to_chars does not depend on the C locale, which a toolkit may have changed.
    char buffer[40];
    const char* const last =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    const char* at = buffer;
    while (at != last && *at != 'e') {
        *out++ = *at++;
    }
    if (at == last) {
        return out;
    }
    *out++ = 'E';
    ++at;
    if (at != last && (*at == '-' || *at == '+')) {
        if (*at == '-') {
            *out++ = '-';
        }
        ++at;
    }
    while (at != last && *at == '0') {
        ++at;
    }
    if (at == last) {
        *out++ = '0';
    }
    while (at != last) {
        *out++ = *at++;
    }
    return out;
}

} // namespace

char* writeGeneralReal(char* out, double value) {
    if (value == 0.0) {
        *out = '0';
        return out + 1;
    }
    // Whole values (the most usual coordinates) as the first step of the short form writes
    // them, without its rounding and division.
    const double magnitude = std::fabs(value);
    if (magnitude >= 1.0 && magnitude < kLargestDigits) {
        const auto whole = static_cast<std::uint64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) {
            if (value < 0.0) {
                *out++ = '-';
            }
            return std::to_chars(out, out + kGeneralRealMaxChars - 1, whole).ptr;
        }
    }
    if (char* const end = writeShortDecimal(out, value)) {
        return end;
    }
    return writeConverted(out, value);
}

std::string formatGeneralReal(double value) {
    char text[kGeneralRealMaxChars];
    return std::string(text, writeGeneralReal(text, value));
}

std::optional<int> parseInteger(std::string_view text) {
    text = trimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    long long magnitude = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || magnitude < 0) {
        return std::nullopt;
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<double> parseReal(std::string_view text) {
    text = trimSpaces(text);
    if (text.empty()) {
        return std::nullopt;
    }
    // from_chars would take "inf" and "nan"; a stored number is plain decimal.
    for (char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed) {
            return std::nullopt;
        }
    }
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace qxplatform
