// The written forms of numbers in stored files and recorded command lines.
#pragma once

#include "platform/export.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qxplatform {

// A real in the general form: at most 15 significant digits, no trailing zeros, "." as
// decimal point; fixed notation from 0.0001 up to 1E15, otherwise scientific as 5E-5 or
// 1.5E20 (no plus sign, no leading zeros in the exponent).
QXPLATFORM_API std::string formatGeneralReal(double value);
// The most characters of that form ("-1.23456789012345E-308" and shorter).
inline constexpr std::size_t kGeneralRealMaxChars = 32;
// Writes the same form at out, which has room for kGeneralRealMaxChars; returns its end.
QXPLATFORM_API char* writeGeneralReal(char* out, double value);

// A whole decimal number (optionally signed; "0x" or "$" for hexadecimal), nothing else
// around it but spaces; nullopt when the text is not one or does not fit in 32 bits.
QXPLATFORM_API std::optional<int> parseInteger(std::string_view text);
// A decimal real with "." as decimal point, nothing else around it but spaces; nullopt
// when the text is not one, is NaN or infinite.
QXPLATFORM_API std::optional<double> parseReal(std::string_view text);

} // namespace qxplatform
