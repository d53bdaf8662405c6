// The number forms of command-file arguments, typed fields and QXCmd.ini values. They differ
// from the platform's stored-number forms: hexadecimal integers also come after "x", take up to
// eight digits as a 32-bit pattern and carry no sign, and nothing around the number is skipped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelmor {

// An optional "+" or "-" and decimal digits within the signed 32-bit range, or one to eight
// hexadecimal digits after "$", "x", "X", "0x" or "0X" taken as a 32-bit pattern; nullopt for
// anything else.
std::optional<std::int32_t> convertCommandInteger(std::string_view text);

// Optional sign, digits with an optional decimal point (at least one digit), optional exponent
// ("E" or "e", optional sign, digits); nullopt for anything else and for values beyond the
// range of a double.
std::optional<double> convertCommandReal(std::string_view text);

} // namespace kelmor
