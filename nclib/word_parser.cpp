#include "word_parser.h"

#include "error_texts.h"
#include "speed_conversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace palvane {

namespace {

enum class WordKind : std::uint8_t { Skipped, Real, Integer };

struct WordSpec {
    WordKind kind = WordKind::Skipped;
    double TSourceLine::*realField = nullptr;
    std::int32_t maximum = 0; // range of an integer word, from 0
};

// The word letters A to Z: real words with their fields, integer words with their ranges;
// B, C and E are skipped like every character that is not a letter.
constexpr std::array<WordSpec, 26> kWordTable = [] {
    std::array<WordSpec, 26> table{};
    const auto real = [&table](char letter, double TSourceLine::*field) {
        table[static_cast<std::size_t>(letter - 'A')] = {WordKind::Real, field, 0};
    };
    const auto integer = [&table](char letter, std::int32_t maximum) {
        table[static_cast<std::size_t>(letter - 'A')] = {WordKind::Integer, nullptr, maximum};
    };
    real('A', &TSourceLine::A);
    real('F', &TSourceLine::F);
    real('I', &TSourceLine::I);
    real('J', &TSourceLine::J);
    real('K', &TSourceLine::K);
    real('L', &TSourceLine::L);
    real('Q', &TSourceLine::Q);
    real('R', &TSourceLine::R);
    real('S', &TSourceLine::S);
    real('U', &TSourceLine::U);
    real('V', &TSourceLine::V);
    real('W', &TSourceLine::W);
    real('X', &TSourceLine::X);
    real('Y', &TSourceLine::Y);
    real('Z', &TSourceLine::Z);
    integer('D', 99999);
    integer('G', 99);
    integer('H', 99);
    integer('M', 99);
    integer('N', 99999);
    integer('O', 99999);
    integer('P', 99999);
    integer('T', 9999);
    return table;
}();

// T: the tool is the value divided by 10 (two digits) or 100, the offset the remainder.
constexpr std::int32_t kLargestTool = 16;
constexpr std::int32_t kLargestToolOffset = 16;
// The cutter radius number field is 16 bits wide; larger numbers (all meaningless) saturate.
constexpr std::int32_t kLargestStoredD = 0xFFFF;
// Beyond every integer word's range; stops the conversion before it can overflow.
constexpr std::int32_t kIntegerCeiling = 1000000000;

// Decimal mantissas up to 2^53 divided by a power of ten up to 1e22 are exact operands, so
// one division gives the correctly rounded value.
constexpr std::uint64_t kExactMantissaLimit = std::uint64_t{1} << 53;
constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// SetWordError and the scan errors: the code, and the line counted from 1.
void setWordError(NCRunState &state, std::int32_t index, std::uint8_t code) {
    setError(state, code, index + 1);
}

// Routes a G code to its mode word, every other code to OtherG.
void storeG(TSourceLine &node, std::uint16_t code) {
    switch (code) {
    case 90:
    case 91: node.DistanceG = code; break;
    case 94:
    case 95: node.FeedModeG = code; break;
    case 20:
    case 21: node.UnitG = code; break;
    case 40:
    case 41:
    case 42: node.CompG = code; break;
    case 17:
    case 18:
    case 19: node.PlaneG = code; break;
    default: node.OtherG = code; break;
    }
}

// Stores a range-tested integer word; false when T names no valid tool and offset.
bool storeInteger(TSourceLine &node, char letter, std::int32_t value) {
    switch (letter) {
    case 'D': node.D = static_cast<std::uint16_t>(std::min(value, kLargestStoredD)); return true;
    case 'G': storeG(node, static_cast<std::uint16_t>(value)); return true;
    case 'H': node.H = static_cast<std::uint16_t>(value); return true;
    case 'M': node.M = static_cast<std::uint16_t>(value); return true;
    case 'N': node.N = value; return true;
    case 'O': node.O = value; return true;
    case 'P': node.P = value; return true;
    case 'T': {
        const std::int32_t divisor = value <= 99 ? 10 : 100;
        const std::int32_t tool = value / divisor;
        const std::int32_t offset = value % divisor;
        if (tool < 1 || tool > kLargestTool || offset > kLargestToolOffset) {
            return false;
        }
        node.TTool = static_cast<std::uint16_t>(tool);
        node.TOffset = static_cast<std::uint16_t>(offset);
        return true;
    }
    default: return false;
    }
}

} // namespace

ScannedNumber ScanWordNumber(std::string_view line, std::size_t p) {
    ScannedNumber scanned;
    std::size_t points = 0;
    std::size_t i = p + 1;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '+' || c == '-') {
            if (i > p + 1) {
                scanned.error = kMalformedNumber;
                break;
            }
        } else if (c == '.') {
            if (++points > 1) {
                scanned.error = kMalformedNumber;
                break;
            }
        } else if (!isDigit(c)) {
            break;
        }
    }
    scanned.length = i - (p + 1);
    if (scanned.error == 0 && scanned.length == 0) {
        scanned.error = kNumberMissing;
    }
    return scanned;
}

bool ConvertReal(std::string_view text, double &value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t mantissa = 0;
    std::size_t significantDigits = 0;
    std::size_t digits = 0;
    std::size_t fractionDigits = 0;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (inFraction) {
                return false;
            }
            inFraction = true;
            continue;
        }
        if (!isDigit(c)) {
            return false;
        }
        ++digits;
        if (inFraction) {
            ++fractionDigits;
        }
        if (mantissa != 0 || c != '0') {
            if (++significantDigits <= 19) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            }
        }
    }
    if (digits == 0) {
        return false;
    }
    if (significantDigits <= 19 && mantissa <= kExactMantissaLimit &&
        fractionDigits < kPowersOfTen.size()) {
        const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
        value = negative ? -magnitude : magnitude;
        return true;
    }
    // Long numbers: the library's correctly rounded conversion (which takes no "+").
    const char *first = text.data() + (text[0] == '+' ? 1 : 0);
    const char *last = text.data() + text.size();
    double converted = 0.0;
    const auto [end, ec] = std::from_chars(first, last, converted, std::chars_format::fixed);
    if (ec != std::errc() || end != last || !std::isfinite(converted)) {
        return false;
    }
    value = converted;
    return true;
}

bool ConvertInteger(std::string_view text, std::int32_t &value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) {
            return false;
        }
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude >= kIntegerCeiling) {
            return false;
        }
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

bool ParseLine(NCRunState &state, std::int32_t index, std::string_view line, const char *lineText,
               TSourceLine &node) {
    node.Text = lineText;
    std::size_t p = 0;
    while (p < line.size()) {
        const char letter = line[p];
        if (letter < 'A' || letter > 'Z') {
            ++p;
            continue;
        }
        const WordSpec &spec = kWordTable[static_cast<std::size_t>(letter - 'A')];
        if (spec.kind == WordKind::Skipped) {
            ++p;
            continue;
        }
        if (letter == 'N' && p > 0) {
            setWordError(state, index, kBlockNumberNotFirst);
            return false;
        }
        const ScannedNumber scanned = ScanWordNumber(line, p);
        if (scanned.error != 0) {
            setWordError(state, index, scanned.error);
            return false;
        }
        const std::string_view number = line.substr(p + 1, scanned.length);
        if (spec.kind == WordKind::Real) {
            double value = 0.0;
            if (!ConvertReal(number, value)) {
                setWordError(state, index, kMalformedNumber);
                return false;
            }
            node.*spec.realField = letter == 'F' ? convertSpeed(state, value) : value;
        } else {
            std::int32_t value = 0;
            if (!ConvertInteger(number, value) || value < 0 || value > spec.maximum ||
                !storeInteger(node, letter, value)) {
                setWordError(state, index, kMalformedNumber);
                return false;
            }
        }
        p += 1 + scanned.length;
    }
    return true;
}

} // namespace palvane
