#include "word_parser.h"

#include "error_texts.h"
#include "nc_codes.h"
#include "speed_conversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace palvane {

namespace {

enum class WordKind : std::uint8_t { Skipped, Real, Integer };

struct WordRule {
    WordKind kind = WordKind::Skipped;
    double TSourceLine::*realField = nullptr;
    std::int32_t maximum = 0; // range of an integer word, from 0
};

// The word letters A to Z: real words with their fields, integer words with their ranges;
// B, C and E are skipped like every character that is not a letter.
constexpr std::array<WordRule, 26> kWordTable = [] {
    std::array<WordRule, 26> table{};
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
    integer('G', kLargestGCode);
    integer('H', 99);
    integer('M', kLargestMCode);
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
// Integers beyond this lie outside every integer word's range.
constexpr std::size_t kLargestIntegerDigits = 9;
constexpr std::int64_t kLargestIntegerValue = 999999999;

// Decimal mantissas up to 2^53 divided by a power of ten up to 1e22 are exact operands, so
// one division gives the correctly rounded value.
constexpr std::uint64_t kExactMantissaLimit = std::uint64_t{1} << 53;
// Digits collected into the mantissa while scanning (a 64-bit mantissa holds 19).
constexpr std::size_t kMantissaDigits = 19;
constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// SetWordError and the scan errors: the code, and the line counted from 1.
void setWordError(NCRunState& state, std::int32_t index, std::uint8_t code) {
    setError(state, code, index + 1);
}

// Routes a G code to its mode word, every other code to OtherG.
void storeG(TSourceLine& node, std::uint16_t code) {
    switch (gCodeRule(code).word) {
    case GCodeWord::Distance: node.DistanceG = code; break;
    case GCodeWord::FeedMode: node.FeedModeG = code; break;
    case GCodeWord::Unit: node.UnitG = code; break;
    case GCodeWord::Compensation: node.CompG = code; break;
    case GCodeWord::Plane: node.PlaneG = code; break;
    case GCodeWord::Other: node.OtherG = code; break;
    }
}

// Stores a range-tested integer word; false when T names no valid tool and offset.
bool storeInteger(TSourceLine& node, char letter, std::int32_t value) {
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

namespace {

constexpr std::uint64_t kEveryByte(std::uint8_t value) {
    return 0x0101010101010101ULL * value;
}

constexpr std::array<std::uint64_t, 9> kIntegerPowersOfTen = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Where the first byte that is no decimal digit stands among 8 (8 when all are digits). A
// byte is a digit when it differs from '0' by less than 10, tested for all bytes together
// without carries between them.
std::size_t firstNonDigit(std::uint64_t chunk) {
    const std::uint64_t offsets = chunk ^ kEveryByte('0');
    const std::uint64_t nonDigits =
        (((offsets | kEveryByte(0x80)) - kEveryByte(10)) | offsets) & kEveryByte(0x80);
    return static_cast<std::size_t>(nonDigits == 0 ? 8 : std::countr_zero(nonDigits) / 8);
}

// The value of the first `count` (0 to 8) digit bytes of the chunk: moved to the top bytes
// (leading zeros below them), then combined pairwise.
std::uint64_t convertDigits(std::uint64_t chunk, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    std::uint64_t digits = (chunk << (8 * (8 - count))) & kEveryByte(0x0F);
    digits = (digits * 2561) >> 8;
    digits = ((digits & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
    return ((digits & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
}

std::uint64_t load8(const char* at) {
    std::uint64_t chunk = 0;
    std::memcpy(&chunk, at, sizeof chunk);
    return chunk;
}

// The run of digits at `at` within the next 8 bytes: how many, and their value.
std::size_t digitRun(const char* at, std::uint64_t& value) {
    const std::uint64_t chunk = load8(at);
    const std::size_t count = firstNonDigit(chunk);
    value = convertDigits(chunk, count);
    return count;
}

// The usual number, up to 7 digits before the point and 7 after it, read 8 bytes at a time
// and converted without a loop. False for a longer number.
[[gnu::always_inline]] inline bool scanShortNumber(const char* at, ScannedNumber& scanned,
                                                   std::size_t& consumed) {
    const std::uint64_t whole = load8(at);
    const std::size_t wholeDigits = firstNonDigit(whole);
    if (wholeDigits == 8) {
        return false;
    }
    if (at[wholeDigits] != '.') {
        scanned.digits = wholeDigits;
        scanned.mantissa = convertDigits(whole, wholeDigits);
        consumed = wholeDigits;
        return true;
    }
    const std::uint64_t fraction = load8(at + wholeDigits + 1);
    const std::size_t fractionDigits = firstNonDigit(fraction);
    if (fractionDigits == 8) {
        return false;
    }
    scanned.hasPoint = true;
    scanned.digits = wholeDigits + fractionDigits;
    scanned.fractionDigits = fractionDigits;
    scanned.mantissa = convertDigits(whole, wholeDigits) * kIntegerPowersOfTen[fractionDigits] +
                       convertDigits(fraction, fractionDigits);
    consumed = wholeDigits + 1 + fractionDigits;
    return true;
}

// Collects the digits from position i into the scanned number; the position after them.
std::size_t collectDigits(std::string_view line, std::size_t i, bool fraction,
                          ScannedNumber& scanned) {
    for (;;) {
        std::uint64_t value = 0;
        const std::size_t count = std::min(digitRun(line.data() + i, value), line.size() - i);
        if (scanned.digits + count <= kMantissaDigits) {
            scanned.mantissa = scanned.mantissa * kIntegerPowersOfTen[count] + value;
        } else {
            scanned.exact = false;
        }
        scanned.digits += count;
        if (fraction) {
            scanned.fractionDigits += count;
        }
        i += count;
        if (count < 8) {
            return i;
        }
    }
}

// The value of an integer text of many digits (leading zeros included); false beyond the
// integer words' range.
[[gnu::noinline]] bool convertLongInteger(std::string_view text, std::int32_t& value) {
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLargestIntegerValue) {
            return false;
        }
    }
    value = static_cast<std::int32_t>(text[0] == '-' ? -magnitude : magnitude);
    return true;
}

} // namespace

namespace {

// ScanWordNumber, inlined into the word parsers.
[[gnu::always_inline]] inline ScannedNumber scanWordNumber(std::string_view line, std::size_t p) {
    ScannedNumber scanned;
    std::size_t i = p + 1;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
        scanned.negative = line[i] == '-';
        ++i;
    }
    std::size_t consumed = 0;
    if (scanShortNumber(line.data() + i, scanned, consumed)) {
        i += consumed;
    } else {
        i = collectDigits(line, i, false, scanned);
        if (i < line.size() && line[i] == '.') {
            scanned.hasPoint = true;
            i = collectDigits(line, i + 1, true, scanned);
        }
    }
    scanned.length = i - (p + 1);
    // What may still follow is a sign that is not first or a second point.
    if (i < line.size() && (line[i] == '+' || line[i] == '-' || line[i] == '.')) {
        scanned.error = kMalformedNumber;
    } else if (scanned.length == 0) {
        scanned.error = kNumberMissing;
    }
    return scanned;
}

bool convertLongReal(std::string_view text, double& value);

// ConvertReal, inlined into the word parser: the usual numbers here, long ones by the
// library's conversion.
[[gnu::always_inline]] inline bool convertReal(std::string_view text, const ScannedNumber& scanned,
                                               double& value) {
    if (scanned.digits == 0) {
        return false;
    }
    if (scanned.exact && scanned.mantissa <= kExactMantissaLimit &&
        scanned.fractionDigits < kPowersOfTen.size()) {
        const double magnitude =
            static_cast<double>(scanned.mantissa) / kPowersOfTen[scanned.fractionDigits];
        value = scanned.negative ? -magnitude : magnitude;
        return true;
    }
    return convertLongReal(text, value);
}

// Long numbers: the library's correctly rounded conversion (which takes no "+").
[[gnu::noinline]] bool convertLongReal(std::string_view text, double& value) {
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    double converted = 0.0;
    const auto [end, ec] = std::from_chars(first, last, converted, std::chars_format::fixed);
    if (ec != std::errc() || end != last || !std::isfinite(converted)) {
        return false;
    }
    value = converted;
    return true;
}

// ConvertInteger, inlined into the word parser.
[[gnu::always_inline]] inline bool
convertInteger(std::string_view text, const ScannedNumber& scanned, std::int32_t& value) {
    if (scanned.digits == 0 || scanned.hasPoint) {
        return false;
    }
    if (!scanned.exact || scanned.digits > kLargestIntegerDigits) {
        return convertLongInteger(text, value);
    }
    const auto magnitude = static_cast<std::int32_t>(scanned.mantissa);
    value = scanned.negative ? -magnitude : magnitude;
    return true;
}

} // namespace

ScannedNumber ScanWordNumber(std::string_view line, std::size_t p) {
    return scanWordNumber(line, p);
}

bool ConvertReal(std::string_view text, const ScannedNumber& scanned, double& value) {
    return convertReal(text, scanned, value);
}

bool ConvertInteger(std::string_view text, const ScannedNumber& scanned, std::int32_t& value) {
    return convertInteger(text, scanned, value);
}

namespace {

// The number text after the letter at p: it lies inside the line, so no bounds check.
std::string_view numberText(std::string_view line, std::size_t p, const ScannedNumber& scanned) {
    return {line.data() + p + 1, scanned.length};
}

// ParseRealWord: the real word at position p into its field (F converted per servo cycle);
// 0 with the characters its number takes, or the error code.
std::uint8_t ParseRealWord(const NCRunState& state, std::string_view line, std::size_t p,
                           const WordRule& rule, TSourceLine& node, std::size_t& length) {
    const ScannedNumber scanned = scanWordNumber(line, p);
    double value = 0.0;
    if (scanned.error != 0) {
        return scanned.error;
    }
    if (!convertReal(numberText(line, p, scanned), scanned, value)) {
        return kMalformedNumber;
    }
    node.*rule.realField = line[p] == 'F' ? convertSpeed(state, value) : value;
    length = scanned.length;
    return kNoError;
}

// ParseIntegerWord: the integer word at position p, range-tested, then stored.
std::uint8_t ParseIntegerWord(std::string_view line, std::size_t p, const WordRule& rule,
                              TSourceLine& node, std::size_t& length) {
    const char letter = line[p];
    if (letter == 'N' && p > 0) {
        return kBlockNumberNotFirst;
    }
    const ScannedNumber scanned = scanWordNumber(line, p);
    if (scanned.error != 0) {
        return scanned.error;
    }
    std::int32_t value = 0;
    if (!convertInteger(numberText(line, p, scanned), scanned, value) || value < 0 ||
        value > rule.maximum || !storeInteger(node, letter, value)) {
        return kMalformedNumber;
    }
    length = scanned.length;
    return kNoError;
}

} // namespace

std::uint8_t ParseWords(const NCRunState& state, std::string_view line, const char* lineText,
                        TSourceLine& node) {
    node.Text = lineText;
    std::size_t p = 0;
    while (p < line.size()) {
        const char letter = line[p];
        if (letter < 'A' || letter > 'Z') {
            ++p;
            continue;
        }
        const WordRule& rule = kWordTable[static_cast<std::size_t>(letter - 'A')];
        std::size_t length = 0;
        std::uint8_t error = kNoError;
        if (rule.kind == WordKind::Real) {
            error = ParseRealWord(state, line, p, rule, node, length);
        } else if (rule.kind == WordKind::Integer) {
            error = ParseIntegerWord(line, p, rule, node, length);
        }
        if (error != kNoError) {
            return error;
        }
        // The number's characters are no word letters; parsing goes on after them.
        p += 1 + length;
    }
    return kNoError;
}

bool ParseLine(NCRunState& state, std::int32_t index, std::string_view line, const char* lineText,
               TSourceLine& node) {
    const std::uint8_t error = ParseWords(state, line, lineText, node);
    if (error != kNoError) {
        setWordError(state, index, error);
        return false;
    }
    return true;
}

} // namespace palvane
