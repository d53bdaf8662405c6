// The two scales of a card axis in "XYTable.ini": its "Equivalent" (units per pulse) and its
// map coefficient for the table axis it carries (pulses per unit) describe one scale twice, so
// their product is 1. The NC library refuses a table whose scales disagree; the operator
// program's parameter editor, which writes the coefficients but not the equivalents, names the
// disagreement a write leaves. Both take the rule and its text from here.
#pragma once

#include "xytable_keys.h"

#include "platform/number_format.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace xytable_ini {

// The significant digits written in a number's text, leading zeros and the exponent not
// counted ("0.0033333": 5, "300": 3, "300.000": 6, "2.5E-3": 2). The text is one that
// parseReal takes.
inline int significantDigits(std::string_view text) {
    int digits = 0;
    bool leading = true;
    for (const char c : text.substr(0, text.find_first_of("eE"))) {
        if (c >= '1' && c <= '9') {
            leading = false;
        }
        if (c >= '0' && c <= '9' && !leading) {
            ++digits;
        }
    }
    return digits;
}

// The value rounded to a number of significant digits, half away from zero.
inline double roundedToSignificant(double value, int digits) {
    // More digits than a double holds would only overflow the scale.
    constexpr int kMostDigits = DBL_DECIMAL_DIG;
    const double scale = std::pow(10.0, std::min(digits, kMostDigits) - 1 -
                                            std::floor(std::log10(std::fabs(value))));
    return std::round(value * scale) / scale;
}

// Whether an equivalent and a coefficient, as written, agree. The one a table's maker worked
// out from the other is the other's reciprocal rounded to the digits written: they agree when
// either, as written, is the reciprocal of the other rounded to its own significant digits
// ("0.0033333" is 1/300 to five; "0.02" is not 1/100, nor is "100" 1/0.02 to three). The more
// digits are written, the closer the two must be; the binary rounding of the comparison is
// allowed on top. Both negative (an axis turned round) agrees.
inline bool scalesAgree(std::string_view equivalentText, std::string_view coefficientText) {
    const auto equivalent = qxplatform::parseReal(equivalentText);
    const auto coefficient = qxplatform::parseReal(coefficientText);
    if (!equivalent || !coefficient || *equivalent == 0.0 || *coefficient == 0.0) {
        return false;
    }
    const auto roundsTo = [](double reciprocal, double written, std::string_view text) {
        constexpr double kBinaryRounding = 16 * DBL_EPSILON;
        const double rounded = roundedToSignificant(reciprocal, significantDigits(text));
        return std::fabs(rounded - written) <= kBinaryRounding * std::fabs(written);
    };
    return roundsTo(1.0 / *coefficient, *equivalent, equivalentText) ||
           roundsTo(1.0 / *equivalent, *coefficient, coefficientText);
}

// The start of every text of the NC library's error 23 about a value of a section.
inline std::string settingFaultStart(std::string_view section) {
    return "XYTable.ini设置错误：[" + std::string(section) + "]中";
}

// The text of error 23 for a card axis whose scales disagree, naming both keys.
inline std::string scalesDisagreeText(std::string_view section, std::string_view coefficientKey) {
    return settingFaultStart(section) + "的" + std::string(kEquivalent) + "与" +
           std::string(coefficientKey) + "必须互为倒数！";
}

} // namespace xytable_ini
