#include "word_parser.h"

#include "byte_chunks.h"
#include "error_texts.h"
#include "nc_codes.h"
#include "source_line.h"
#include "speed_conversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace palvane {

namespace {

enum class WordKind : std::uint8_t { Skipped, Real, Integer };

struct WordRule {
    double TSourceLine::*realField = nullptr;
    std::uint64_t tally = 0;  // what the word adds to its block's tally (below)
    std::int32_t maximum = 0; // range of an integer word, from 0
    WordKind kind = WordKind::Skipped;
};

// A block must not hold an axis word, an offset or R twice, R with an offset, nor two G codes
// of one group: it would say two things of one move. A second code for a mode word is refused
// as it is stored. For the rest, the word loop only adds each word's weight to the block's
// tally, a 64-bit word of counters; a block whose tally shows a second word of a kind is then
// checked word by word (wordsContradict):
// - each of kOnceLetters, and the codes of the other-G word, count in a counter of
//   kCounterBits bits, so that a second one sets one of the counter's upper bits;
// - the offsets also add 1 and R adds kRadiusWeight to the arc counter, whose upper bits are
//   set by R with an offset, never by the offsets alone (3 at most).
// A word takes two characters at least, so in a line shorter than kTalliedLineLength no counter
// passes 31 and none runs into the next; longer lines are always checked word by word.
constexpr std::string_view kOnceLetters = "XYZAUVWIJKR";
constexpr int kCounterBits = 5;
constexpr int kArcCounterShift = kCounterBits * static_cast<int>(kOnceLetters.size());
constexpr int kArcCounterBits = 4;
constexpr std::uint64_t kRadiusWeight = 7;
constexpr int kOtherGCounterShift = kArcCounterShift + kArcCounterBits;
constexpr std::size_t kTalliedLineLength = 64;
static_assert(kOtherGCounterShift + kCounterBits <= 64);
static_assert(kRadiusWeight + 1 == std::uint64_t{1} << (kArcCounterBits - 1));

constexpr std::uint64_t kOtherGCodeUnit = std::uint64_t{1} << kOtherGCounterShift;

constexpr std::uint64_t counterUnit(char letter) {
    return std::uint64_t{1} << (kCounterBits * kOnceLetters.find(letter));
}

// The counters' upper bits. (An arc counter past 15 runs into the other-G counter: only R or
// an offset given twice gets it there, which its own counter shows.)
constexpr std::uint64_t kTallyUpperBits = [] {
    constexpr std::uint64_t kUpperBitsOfCounter = (std::uint64_t{1} << kCounterBits) - 2;
    std::uint64_t bits = kUpperBitsOfCounter * kOtherGCodeUnit;
    for (const char letter : kOnceLetters) {
        bits |= kUpperBitsOfCounter * counterUnit(letter);
    }
    return bits | std::uint64_t{1} << (kOtherGCounterShift - 1);
}();

// The word letters A to Z: real words with their fields, integer words with their ranges;
// B, C and E are skipped like every character that is not a letter.
constexpr std::array<WordRule, 26> kWordTable = [] {
    std::array<WordRule, 26> table{};
    const auto real = [&table](char letter, double TSourceLine::*field) {
        table[static_cast<std::size_t>(letter - 'A')] = {field, 0, 0, WordKind::Real};
    };
    const auto integer = [&table](char letter, std::int32_t maximum) {
        table[static_cast<std::size_t>(letter - 'A')] = {nullptr, 0, maximum, WordKind::Integer};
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
    for (const char letter : kOnceLetters) {
        table[static_cast<std::size_t>(letter - 'A')].tally = counterUnit(letter);
    }
    for (const char offset : {'I', 'J', 'K'}) {
        table[static_cast<std::size_t>(offset - 'A')].tally += std::uint64_t{1} << kArcCounterShift;
    }
    table['R' - 'A'].tally += kRadiusWeight << kArcCounterShift;
    // Every G word counts as an other-G code; storeG takes the count back for a mode code.
    table['G' - 'A'].tally = kOtherGCodeUnit;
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
// Digits a 64-bit mantissa holds whatever they are.
constexpr std::size_t kMantissaDigits = 19;
constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// SetWordError and the scan errors: the code, and the line counted from 1.
void setWordError(NCRunState& state, std::int32_t index, std::uint8_t code) {
    setError(state, code, index + 1);
}

// The node's mode word of each GCodeWord but Other.
constexpr auto kModeWords = [] {
    std::array<std::uint16_t TSourceLine::*, static_cast<std::size_t>(GCodeWord::Plane) + 1>
        words{};
    words[static_cast<std::size_t>(GCodeWord::Distance)] = &TSourceLine::DistanceG;
    words[static_cast<std::size_t>(GCodeWord::FeedMode)] = &TSourceLine::FeedModeG;
    words[static_cast<std::size_t>(GCodeWord::Unit)] = &TSourceLine::UnitG;
    words[static_cast<std::size_t>(GCodeWord::Compensation)] = &TSourceLine::CompG;
    words[static_cast<std::size_t>(GCodeWord::Plane)] = &TSourceLine::PlaneG;
    return words;
}();

// Routes a G code (range-tested as it was read) to its mode word, every other code to OtherG;
// a mode code leaves the block's tally, in which its G word counts. False when the mode word
// holds a code already, and for G20: nothing converts inches, so a program in inches would run
// its numbers as millimetres.
bool storeG(TSourceLine& node, std::uint16_t code, std::uint64_t& tally) {
    const GCodeWord word = kGCodeRules[code].word;
    if (word == GCodeWord::Other) {
        node.OtherG = code;
        return true;
    }
    std::uint16_t& modeWord = node.*kModeWords[static_cast<std::size_t>(word)];
    // A mode word holds 0 until the block gives it a code.
    if (modeWord != 0 || code == kG20Inch) {
        return false;
    }
    modeWord = code;
    tally -= kOtherGCodeUnit;
    return true;
}

// Stores a range-tested integer word; false when T names no valid tool and offset, or the G
// code cannot stand in the block.
bool storeInteger(TSourceLine& node, char letter, std::int32_t value, std::uint64_t& tally) {
    switch (letter) {
    case 'D': node.D = static_cast<std::uint16_t>(std::min(value, kLargestStoredD)); return true;
    case 'G': return storeG(node, static_cast<std::uint16_t>(value), tally);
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

// The number text following a word letter, and its digits collected on the way.
struct ScannedNumber {
    std::size_t length = 0; // characters after the letter
    std::uint8_t error = 0; // 0, kMalformedNumber or kNumberMissing
    bool negative = false;
    bool hasPoint = false;
    std::size_t digits = 0;
    std::size_t fractionDigits = 0;
    std::uint64_t mantissa = 0; // the digits' value (its low 64 bits)
    bool exact = true;          // whether the mantissa holds the whole value
};

// The value of the first `count` (0 to 8) digit bytes of the chunk. The digits are moved to
// the top bytes (zeros before them), then neighbouring groups are combined in three steps:
// pairs of digits, pairs of those, pairs of those. Each step multiplies by a constant that
// adds the first group of each pair (at the lower address, so in the lower bits) times 10,
// 100 or 10,000 into the place of the second, then shifts the sums down into the first's place.
constexpr std::uint64_t kCombineDigits = (std::uint64_t{10} << 8) + 1;
constexpr std::uint64_t kCombineDigitPairs = (std::uint64_t{100} << 16) + 1;
constexpr std::uint64_t kCombineDigitQuads = (std::uint64_t{10000} << 32) + 1;
constexpr std::uint64_t kLowByteOfEveryPair = 0x00FF00FF00FF00FFULL;
constexpr std::uint64_t kLowHalfOfEveryQuad = 0x0000FFFF0000FFFFULL;

std::uint64_t convertDigits(std::uint64_t chunk, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    std::uint64_t digits = (chunk << (8 * (8 - count))) & everyByte(0x0F);
    digits = (digits * kCombineDigits) >> 8;
    digits = ((digits & kLowByteOfEveryPair) * kCombineDigitPairs) >> 16;
    return ((digits & kLowHalfOfEveryQuad) * kCombineDigitQuads) >> 32;
}

constexpr std::array<std::uint64_t, 9> kIntegerPowersOfTen = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The number text following the letter at position p (0-based): digits, "+", "-" and "."; a
// sign only first, at most one point. Digits are taken 8 bytes at a time; the line's
// terminator ends the number at the latest, so the line's length is not consulted. Inlined
// into both word parsers: called, its result goes through memory, and parsing takes about a
// sixth more instructions.
[[gnu::always_inline]] inline ScannedNumber scanWordNumber(std::string_view line, std::size_t p) {
    ScannedNumber scanned;
    const char* const start = line.data() + p + 1;
    const char* at = start;
    if (*at == '+' || *at == '-') {
        scanned.negative = *at == '-';
        ++at;
    }
    // The digits from `at` on, added to the mantissa (which keeps only the low 64 bits of a
    // longer number's value); `at` moves past them.
    const auto collectDigits = [&scanned, &at] {
        std::size_t count = 0;
        do {
            const std::uint64_t chunk = load8(at);
            count = firstNonDigit(chunk);
            scanned.mantissa =
                scanned.mantissa * kIntegerPowersOfTen[count] + convertDigits(chunk, count);
            at += count;
        } while (count == 8);
    };
    const char* const firstDigit = at;
    collectDigits();
    if (*at == '.') {
        scanned.hasPoint = true;
        const char* const firstFractionDigit = ++at;
        collectDigits();
        scanned.fractionDigits = static_cast<std::size_t>(at - firstFractionDigit);
    }
    scanned.digits = static_cast<std::size_t>(at - firstDigit) - (scanned.hasPoint ? 1 : 0);
    scanned.exact = scanned.digits <= kMantissaDigits;
    scanned.length = static_cast<std::size_t>(at - start);
    // What may still follow is a sign that is not first or a second point.
    if (*at == '+' || *at == '-' || *at == '.') {
        scanned.error = kMalformedNumber;
    } else if (scanned.length == 0) {
        scanned.error = kNumberMissing;
    }
    return scanned;
}

// The scanned text as a decimal real ("." as point, optional sign, at least one digit, no
// exponent); false when it has no digit or its value is not finite. The usual numbers are
// converted from the scanned digits, long ones by the library's correctly rounded conversion
// (which takes no "+").
bool convertReal(std::string_view text, const ScannedNumber& scanned, double& value) {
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

// The value of an integer text of many digits (leading zeros included); false beyond the
// integer words' range.
bool convertLongInteger(std::string_view text, std::int32_t& value) {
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

// The scanned text as a decimal integer with an optional sign; false with a point, without a
// digit, or beyond every integer word's range.
bool convertInteger(std::string_view text, const ScannedNumber& scanned, std::int32_t& value) {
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
                              TSourceLine& node, std::size_t& length, std::uint64_t& tally) {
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
        value > rule.maximum || !storeInteger(node, letter, value, tally)) {
        return kMalformedNumber;
    }
    length = scanned.length;
    return kNoError;
}

bool isLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool isNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Whether the characters before p end with a word's number: digits, signs or points that
// follow a word letter. The parser reaches skipped characters only after a letter and its
// number, so this is where the last word's number ended.
bool followsWordNumber(std::string_view line, std::size_t p) {
    std::size_t numberStart = p;
    while (numberStart > 0 && isNumberCharacter(line[numberStart - 1])) {
        --numberStart;
    }
    return numberStart < p && numberStart > 0 && isLetter(line[numberStart - 1]) &&
           kWordTable[static_cast<std::size_t>(line[numberStart - 1] - 'A')].kind !=
               WordKind::Skipped;
}

// Returned by skipCharacters for a line that must not run.
constexpr std::size_t kHidingCharacters = std::string_view::npos;

// Passes over the characters from p up to the next letter A to Z, which the parser skips: the
// position of that letter (or the line's end), or kHidingCharacters when they would make the
// line run otherwise than it reads (error 5):
// - a digit, sign or point among them after a number: the parse would end the number at the
//   first skipped character (X1<tab>0 would run X1, X10,5 X10);
// - a digit, sign or point first after an E that follows a number: an exponent, which the
//   parse would skip (X1E-05 would run X1);
// - a zero byte with other characters after it: the node's text ends at the zero byte, so what
//   follows would run unseen, in the block's text and in the log. Only zero bytes after it,
//   which show nothing and hold no word, end the line.
// Kept out of the word loop, which lines as a CAM system writes them never leave for it once
// their blanks are gone: inlined, it grew the loop until the number scan's digit steps were no
// longer inlined (13 % more instructions a block); taking the position by reference would move
// it out of its register.
[[gnu::noinline, gnu::cold]] std::size_t skipCharacters(std::string_view line, std::size_t p) {
    if (p > 0 && line[p - 1] == 'E' && isNumberCharacter(line[p]) &&
        followsWordNumber(line, p - 1)) {
        return kHidingCharacters;
    }
    const bool afterNumber = followsWordNumber(line, p);
    for (; p < line.size() && !isLetter(line[p]); ++p) {
        const char c = line[p];
        if (c == '\0') {
            return line.find_first_not_of('\0', p) == std::string_view::npos ? line.size()
                                                                             : kHidingCharacters;
        }
        if (afterNumber && isNumberCharacter(c)) {
            return kHidingCharacters;
        }
    }
    return p;
}

// Whether the words of the line, parsed without fault, contradict each other, word by word.
// Every letter in the line begins a word, and a G is followed by its code. (Two codes of one
// mode word were refused as they were stored.)
[[gnu::noinline, gnu::cold]] bool wordsContradict(std::string_view line) {
    std::array<std::size_t, 26> letters{};
    std::array<std::size_t, 4> otherGCodeGroups{};
    for (std::size_t p = 0; p < line.size(); ++p) {
        const char c = line[p];
        if (!isLetter(c)) {
            continue;
        }
        ++letters[static_cast<std::size_t>(c - 'A')];
        if (c == 'G') {
            std::size_t digit = p + 1;
            digit += digit < line.size() && (line[digit] == '+' || line[digit] == '-') ? 1 : 0;
            std::uint16_t code = 0;
            for (; digit < line.size() && line[digit] >= '0' && line[digit] <= '9'; ++digit) {
                code = static_cast<std::uint16_t>(code * 10 + (line[digit] - '0'));
            }
            const GCodeGroup group = gCodeRule(code).group;
            if (group == GCodeGroup::Motion || group == GCodeGroup::ActsOnce) {
                ++otherGCodeGroups[static_cast<std::size_t>(group)];
            }
        }
    }
    const auto count = [&letters](char letter) {
        return letters[static_cast<std::size_t>(letter - 'A')];
    };
    return std::ranges::any_of(kOnceLetters, [&](char letter) { return count(letter) > 1; }) ||
           std::ranges::any_of(otherGCodeGroups, [](std::size_t codes) { return codes > 1; }) ||
           (count('R') > 0 && count('I') + count('J') + count('K') > 0);
}

} // namespace

std::uint8_t ParseWords(const NCRunState& state, std::string_view line, const char* lineText,
                        TSourceLine& node) {
    node.Text = lineText;
    std::uint64_t tally = 0;
    std::size_t p = 0;
    while (p < line.size()) {
        const char letter = line[p];
        if (letter < 'A' || letter > 'Z') {
            p = skipCharacters(line, p);
            if (p == kHidingCharacters) {
                return kMalformedNumber;
            }
            continue;
        }
        const WordRule& rule = kWordTable[static_cast<std::size_t>(letter - 'A')];
        std::size_t length = 0;
        std::uint8_t error = kNoError;
        if (rule.kind == WordKind::Real) {
            error = ParseRealWord(state, line, p, rule, node, length);
        } else if (rule.kind == WordKind::Integer) {
            error = ParseIntegerWord(line, p, rule, node, length, tally);
        }
        if (error != kNoError) {
            return error;
        }
        tally += rule.tally;
        // The number's characters are no word letters; parsing goes on after them.
        p += 1 + length;
    }
    if (((tally & kTallyUpperBits) != 0 || line.size() >= kTalliedLineLength) &&
        wordsContradict(line)) {
        return kMalformedNumber;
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
