/*
 * Checks the whole text against the accepted form by hand and only then computes the value,
 * because from_chars alone would stop quietly at the first character it cannot use. Both
 * converters report failure as nullopt and throw nothing themselves; ExecCmdLine's argument
 * conversion turns that into a CommandConversionError.
 */
#include "command_numbers.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kelmor {
namespace {

constexpr std::size_t kMaxHexDigits = 8;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The digits after a hexadecimal prefix, or nullopt when the text has no such prefix.
std::optional<std::string_view> hexDigitsOf(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return text.substr(2);
    }
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        return text.substr(1);
    }
    return std::nullopt;
}

std::size_t countDigits(std::string_view text, std::size_t from) {
    std::size_t at = from;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return at - from;
}

} // namespace

std::optional<std::int32_t> convertCommandInteger(std::string_view text) {
    if (const auto hex = hexDigitsOf(text)) {
        // Eight digits fill 32 bits exactly, so from_chars below cannot overflow and its result
        // needs no check.
        if (hex->empty() || hex->size() > kMaxHexDigits) {
            return std::nullopt;
        }
        std::uint32_t pattern = 0;
        // Every digit is checked first, since from_chars would read "1G" as 1.
        for (char c : *hex) {
            if (!isHexDigit(c)) {
                return std::nullopt;
            }
        }
        std::from_chars(hex->data(), hex->data() + hex->size(), pattern, 16);
        // The top bit becomes the sign: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(pattern);
    }
    std::string_view digits = text;
    bool negative = false;
    if (digits.starts_with('+') || digits.starts_with('-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Rejects a lone sign, and a second sign as in "+-5", where no digit is counted at the front.
    if (digits.empty() || countDigits(digits, 0) != digits.size()) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (char c : digits) {
        magnitude = magnitude * 10 + (c - '0');
        // One more than INT32_MAX is let through here because "-2147483648" needs that magnitude;
        // the test after the loop refuses it without the minus. Testing at each digit also keeps a
        // long run of digits from overflowing the 64-bit sum.
        if (magnitude > std::int64_t{INT32_MAX} + 1) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<double> convertCommandReal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t integerDigits = countDigits(text, at);
    at += integerDigits;
    std::size_t fractionDigits = 0;
    if (at < text.size() && text[at] == '.') {
        fractionDigits = countDigits(text, at + 1);
        at += 1 + fractionDigits;
    }
    // "5." and ".5" pass with one digit each, while "." and an empty text fail. Words such as
    // "inf" and "nan", which from_chars would take, also end here.
    if (integerDigits + fractionDigits == 0) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        const std::size_t exponentDigits = countDigits(text, at);
        if (exponentDigits == 0) {
            return std::nullopt;
        }
        at += exponentDigits;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    // from_chars takes neither a leading "+" nor a bare trailing "."; strtod would follow the C
    // locale, which the toolkit may have changed.
    std::string plain(text.starts_with('+') ? text.substr(1) : text);
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A well-formed number can still fail: "1e400" is out of range for a double.
    if (result.ec != std::errc{} || result.ptr != plain.data() + plain.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace kelmor
