// Parsing of single blocks: the words accepted, where they go, and every parse error with
// its text code and line.
#include "compile_helpers.h"
#include "error_texts.h"
#include "source_line.h"
#include "word_parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using palvane::CompileOutcome;

// Compiles the block followed by an end line and returns its node.
const TSourceLine& parseBlock(nctest::CompiledProgram& program, const std::string& block) {
    // A program needs M02 or M30, so M30 is added on a line of its own. The block under test is
    // then the first node and the end line the second, which is how other tests reach it through
    // node.Next.
    nctest::compile(program, block + "\nM30");
    EXPECT_EQ(program.outcome, CompileOutcome::kBuilt) << block;
    // Stands in when the build failed and left no nodes. The caller can still compare fields
    // against a cleared node and report a mismatch, where a null dereference would end the whole
    // test run. ASSERT cannot be used here, since it returns without a value.
    static const TSourceLine empty = [] {
        TSourceLine node{};
        palvane::InitSourceLine(node);
        return node;
    }();
    // The reference points into the node list held by program.state, so the caller's program has
    // to outlive every use of the node.
    return program.state.FirstNode != nullptr ? *program.state.FirstNode : empty;
}

// The stored text has its letters raised and its spaces removed. Words that are missing keep a
// marker that depends on the kind of field: one for real numbers, one for M and the G and another
// for the N and O labels.
TEST(WordParser, NormalisedWordsGoToTheirFields) {
    nctest::CompiledProgram program;
    const TSourceLine& node = parseBlock(program, "n10 g01 x1.5 y-2");
    EXPECT_STREQ(node.Text, "N10G01X1.5Y-2");
    EXPECT_EQ(node.N, 10);
    EXPECT_EQ(node.OtherG, 1);
    EXPECT_EQ(node.X, 1.5);
    EXPECT_EQ(node.Y, -2.0);
    EXPECT_EQ(node.Z, palvane::kAbsentReal);
    EXPECT_EQ(node.M, palvane::kAbsentWord);
    EXPECT_EQ(node.O, palvane::kAbsentLabel);
}

TEST(WordParser, EveryRealWordHasItsField) {
    // R and the offsets are two forms of one arc, so R has a block of its own.
    nctest::CompiledProgram program;
    // The numbers rise in the order of the array below, so entry i must hold i + 1: A is entry 0
    // and holds 1, Z is entry 12 and holds 13, and R, from the second block, is entry 13 and holds
    // 14. Since no two are equal, a word stored in another word's field shows up.
    nctest::compile(program, "A1I2J3K4L5Q6S7U8V9W10X11Y12Z13\nR14\nM30");
    // Stops the test here on a failed build, because the next lines dereference FirstNode and its
    // Next.
    ASSERT_EQ(program.outcome, CompileOutcome::kBuilt);
    const TSourceLine& node = *program.state.FirstNode;
    const double values[] = {node.A, node.I, node.J, node.K, node.L, node.Q, node.S,
                             node.U, node.V, node.W, node.X, node.Y, node.Z, node.Next->R};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(values[i], static_cast<double>(i + 1)) << i;
    }
}

// The member pointer in each row names the one field its word must reach, so G codes of several
// groups share a loop with M, H and D. Two rows show edges of integer words: D70000 is held at
// 65535, the top of the 16-bit field, and G-0 counts as G0, although G-1 is an error.
TEST(WordParser, IntegerWordsAndGRouting) {
    const struct {
        const char* block;
        std::uint16_t TSourceLine::*field;
        std::uint16_t value;
    } cases[] = {
        {"G90", &TSourceLine::DistanceG, 90}, {"G91", &TSourceLine::DistanceG, 91},
        {"G94", &TSourceLine::FeedModeG, 94}, {"G95", &TSourceLine::FeedModeG, 95},
        {"G21", &TSourceLine::UnitG, 21},     {"G40", &TSourceLine::CompG, 40},
        {"G42", &TSourceLine::CompG, 42},     {"G17", &TSourceLine::PlaneG, 17},
        {"G19", &TSourceLine::PlaneG, 19},    {"G92", &TSourceLine::OtherG, 92},
        {"G0", &TSourceLine::OtherG, 0},      {"M3", &TSourceLine::M, 3},
        {"H99", &TSourceLine::H, 99},         {"D16", &TSourceLine::D, 16},
        {"D70000", &TSourceLine::D, 65535},   {"G-0", &TSourceLine::OtherG, 0},
    };
    for (const auto& c : cases) {
        // Each row compiles into a program of its own, so a field set by one block cannot satisfy
        // the check for the next.
        nctest::CompiledProgram program;
        const TSourceLine& node = parseBlock(program, c.block);
        EXPECT_EQ(node.*c.field, c.value) << c.block;
    }
}

// One block may carry one code from each group. A group without a code reads 0 here, so "G17 G02"
// gives distance 0, plane 17, compensation 0 and other 2. In the G54 row the final 0 comes from
// G00, and G54 must not be taken as a second code beside it.
TEST(WordParser, CodesOfDifferentGroupsShareABlockAsCamWritesThem) {
    const struct {
        const char* block;
        std::uint16_t distance, plane, compensation, other;
    } cases[] = {
        {"G90 G01 X1 Y2 F600", 90, 0, 0, 1},
        {"G17 G02 X1 Y0 I1 J0", 0, 17, 0, 2},
        {"G91 G01 X1", 91, 0, 0, 1},
        {"G00 G40 X0 Y0", 0, 0, 40, 0},
        {"G21 G90 G94 G17 G40 G00 X0 Y0 Z5", 90, 17, 40, 0},
        {"G91 G28 Z0", 91, 0, 0, 28},
        {"G18 G42 D1 G03 X1 Z1 R5", 0, 18, 42, 3},
        {"G54 G00 X1", 0, 0, 0, 0}, // a code that means nothing joins no group
        {"N10 G90 G17 G40 G21 G94 G01 X123.45678 Y-98.76543 Z10.00000 F1500.000 S12000 M3", 90, 17,
         40, 1},
    };
    for (const auto& c : cases) {
        nctest::CompiledProgram program;
        const TSourceLine& node = parseBlock(program, c.block);
        EXPECT_EQ(node.DistanceG, c.distance) << c.block;
        EXPECT_EQ(node.PlaneG, c.plane) << c.block;
        EXPECT_EQ(node.CompG, c.compensation) << c.block;
        EXPECT_EQ(node.OtherG, c.other) << c.block;
    }
}

// The mode groups use 0 for "no code in this block", but G0 is a real value of OtherG, so that
// field needs the separate marker kAbsentWord.
TEST(WordParser, AModeWordLeavesOtherGAbsent) {
    nctest::CompiledProgram program;
    const TSourceLine& node = parseBlock(program, "G17");
    EXPECT_EQ(node.PlaneG, 17);
    EXPECT_EQ(node.OtherG, palvane::kAbsentWord);
    EXPECT_EQ(node.DistanceG, 0);
}

// The last half of the digits is the offset and the first half the tool: T12 gives 1 and 2, T1616
// gives 16 and 16. T10 shows that an offset of 0 is accepted. The error table below holds the
// other side of these limits, such as T5, T0 and T1617.
TEST(WordParser, ToolWordSplitsIntoToolAndOffset) {
    const struct {
        const char* block;
        std::uint16_t tool, offset;
    } cases[] = {{"T12", 1, 2}, {"T0101", 1, 1}, {"T1616", 16, 16}, {"T10", 1, 0}, {"T99", 9, 9}};
    for (const auto& c : cases) {
        nctest::CompiledProgram program;
        const TSourceLine& node = parseBlock(program, c.block);
        EXPECT_EQ(node.TTool, c.tool) << c.block;
        EXPECT_EQ(node.TOffset, c.offset) << c.block;
    }
}

// The comparison is exact, so each text must convert to the same double the compiler gives for the
// literal. X9007199254740993 is 2^53 + 1, which a double cannot hold, so it tests the rounding as
// well. X10000 compares equal to the marker for an absent real, so node.X alone does not tell it
// from a block without X.
TEST(WordParser, NumbersConvertAsDecimalTexts) {
    const struct {
        const char* block;
        double x;
    } cases[] = {
        {"X+.5", 0.5},
        {"X5.", 5.0},
        {"X-0.001", -0.001},
        {"X0.1", 0.1},
        {"X1EY2", 1.0}, // E ends the number and is skipped
        {"X1E", 1.0},
        {"X10000", palvane::kAbsentReal},
        {"X123456789012345678901234.5", 123456789012345678901234.5},
        {"X0.00000000000000000000000000001", 1e-29},
        {"X9007199254740993", 9007199254740993.0},
    };
    for (const auto& c : cases) {
        nctest::CompiledProgram program;
        const TSourceLine& node = parseBlock(program, c.block);
        EXPECT_EQ(node.X, c.x) << c.block;
    }
}

// Builds one program of 168 blocks, which is 13 whole lengths times 13 fraction lengths less the
// pair with no digits, and compares every X with what strtod makes of the same text.
TEST(WordParser, NumbersOfEveryLengthConvertLikeTheCLibrary) {
    // Whole and fraction parts of 0 to 12 digits each, with leading and trailing zeros.
    std::string program;
    std::vector<std::string> numbers;
    const std::string digits = "907132486500";
    for (std::size_t whole = 0; whole <= 12; ++whole) {
        for (std::size_t fraction = 0; fraction <= 12; ++fraction) {
            // With no digits on either side there would be an X without a number, and that one
            // error would fail the build for all the other lines.
            if (whole + fraction == 0) {
                continue;
            }
            // The whole part is taken from the end of the digits and the fraction from their
            // start. For lengths 3 and 2 this gives "500" and "90", so 500.90. Short whole parts
            // such as "00" supply the leading zeros, and fractions such as "90" the trailing ones.
            std::string number = digits.substr(12 - whole);
            if (fraction > 0) {
                number += "." + digits.substr(0, fraction);
            }
            // An odd total of digits makes the number negative: lengths 3 and 2 add up to 5, so
            // the text is -500.90.
            numbers.push_back((whole + fraction) % 2 ? "-" + number : number);
            // Y1 follows without a gap, so a conversion that reads too far or stops too early also
            // spoils Y.
            program += "X" + numbers.back() + "Y1\n";
        }
    }
    nctest::CompiledProgram compiled;
    nctest::compile(compiled, program + "M30");
    ASSERT_EQ(compiled.outcome, CompileOutcome::kBuilt);
    const auto nodes = compiled.nodes();
    // The extra node is the M30 line. With the counts equal, nodes[i] belongs to numbers[i].
    ASSERT_EQ(nodes.size(), numbers.size() + 1);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(nodes[i]->X, std::strtod(numbers[i].c_str(), nullptr)) << numbers[i];
        EXPECT_EQ(nodes[i]->Y, 1.0) << numbers[i];
    }
}

// B, C and E are skipped together with their numbers, and the tab, semicolon and percent sign are
// skipped alone. The semicolon does not start a comment, since Y2 behind it is still read. E7 is
// accepted because a percent sign stands between it and the number 2; directly after a number it
// would be an error.
TEST(WordParser, SkippedCharactersAndLetters) {
    nctest::CompiledProgram program;
    const TSourceLine& node = parseBlock(program, "B5C6\tX1;Y2%E7Z3");
    EXPECT_EQ(node.X, 1.0);
    EXPECT_EQ(node.Y, 2.0);
    EXPECT_EQ(node.Z, 3.0);
}

TEST(WordParser, WordsSeparatedBySkippedCharactersKeepTheirNumbers) {
    // Tabs, commas, non-breaking spaces, control characters and bytes above 127 between words
    // and at the end: each number ends before them and the next word follows. A digit after a
    // skipped letter and characters after it is no number cut short.
    const struct {
        const char* block;
        double x, y, z;
    } cases[] = {
        {"G01\tX10\tY-2.5\t", 10.0, -2.5, palvane::kAbsentReal},
        {"X10,Y5,Z.5,", 10.0, 5.0, 0.5},
        {"X1\xC2\xA0Y2\x1AZ3\x7F\xB0", 1.0, 2.0, 3.0},
        {"C6\t7X1E\t5Y2", 1.0, 2.0, palvane::kAbsentReal},
    };
    for (const auto& c : cases) {
        nctest::CompiledProgram program;
        const TSourceLine& node = parseBlock(program, c.block);
        EXPECT_EQ(node.X, c.x) << c.block;
        EXPECT_EQ(node.Y, c.y) << c.block;
        EXPECT_EQ(node.Z, c.z) << c.block;
    }
}

// A line of spaces still makes a node, with empty text and all checked words absent, so the nodes
// stay in step with the lines of the program.
TEST(WordParser, AnEmptyLineIsABlockWithoutWords) {
    nctest::CompiledProgram program;
    const TSourceLine& node = parseBlock(program, "   ");
    EXPECT_STREQ(node.Text, "");
    EXPECT_EQ(node.N, palvane::kAbsentLabel);
    EXPECT_EQ(node.X, palvane::kAbsentReal);
    ASSERT_NE(node.Next, nullptr);
    EXPECT_EQ(node.Next->M, 30);
}

// Code 3 is an N that is not the first thing on its line, 6 a letter with no number after it, and
// 5 a number that is malformed, out of range or in conflict with another word. Some literals are
// split before their "0" because a hex escape takes in every hex digit that follows: "\xA00" would
// be a single escape.
TEST(WordParser, ErrorsGiveTheirCodeAndTheLineFromOne) {
    const struct {
        std::string block;
        std::uint8_t code;
    } cases[] = {
        {"G01X1-2", 5},
        {"X1.2.3", 5},
        {"G01X", 6},
        {"X-", 5},
        {"X.", 5},
        {"G100", 5},
        {"M100", 5},
        {"G-1", 5},
        {"N100000", 5},
        {"%N10", 3},
        {"G01N10", 3},
        {"T5", 5},
        {"T1617", 5},
        {"T0", 5},
        {"T1700", 5},
        {"(HELLO)", 6},
        {"G1.5", 5},
        {"G+", 5},
        {"X1+", 5},
        {"D100000", 5},
        {"T10000", 5},
        {"N-1", 5},
        {"P99999999999", 5},
        {"F", 6},
        {"M", 6},
        {"X1" + std::string(400, '0'), 5},
        // A digit, sign or point after characters that are skipped directly after a number:
        // the number would end at the first of them and run otherwise than it reads.
        {"N2X1\t0Y3", 5},
        {"X10,5", 5},
        {"X1\xC2\xA0"
         "0",
         5},
        {"X1\x1A"
         "0",
         5},
        {"X1\x7F"
         "0",
         5},
        {"X1\xB0"
         "0",
         5},
        {"G01X1Y2F600;\t5", 5},
        {"X1\t-2", 5},
        {"X1,+2", 5},
        {"X1(.5", 5},
        {"G0\t1X5", 5},
        {"M3\t0", 5},
        {"X1.5\t3", 5},
        {"X1\t0N5", 5}, // the first fault of the line decides
        // An exponent after a number, which the parse would skip: X1E5 would run X1.
        {"X1e-05", 5},
        {"X1E-1", 5},
        {"X2.5E3", 5},
        {"X1E5", 5},
        {"X1E+5", 5},
        {"Y1.E.5", 5},
        {"F6E2", 5},
        {"G1E1X5", 5},
        // Inches, which nothing converts.
        {"G20", 5},
        {"G20G1X1", 5},
        // Words that contradict each other.
        {"X5X10", 5},
        {"G01X1Y2X3", 5},
        {"Z1Z1", 5},
        {"A1A2", 5},
        {"U1U2", 5},
        {"V1V2", 5},
        {"W1W2", 5},
        {"G2X1I1I2", 5},
        {"G2X1J1J2", 5},
        {"G2X1K1K2", 5},
        {"G2X1R1R2", 5},
        {"R5I5J3", 5},
        {"G2X10Y0J5R5", 5},
        {"G3Z1X1K1R1", 5},
        {"G17G18G2X10Y0R5", 5},
        {"G90G91X5", 5},
        {"G94G95", 5},
        {"G21G21", 5},
        {"G41G40", 5},
        {"G01G02X1", 5},
        {"G90G17G01G02X1", 5},
        {"G0G71", 5},
        {"G92G28X0", 5},
        {"G04G04", 5},
        {"G+90G91X5", 5},
        {"G01X1Y2.00000000000000000000000000000000000000000000000000000000X3", 5},
        {[] { // the word counters of a short line hold 31 words: this line is counted apart
             std::string block;
             // Thirty-two words are one more than the counters hold, so the repeated X must be
             // found by the separate count.
             for (int word = 0; word < 32; ++word) {
                 block += "X1";
             }
             return block;
         }(),
         5},
    };
    for (const auto& c : cases) {
        nctest::CompiledProgram program;
        // The block stands on the third line, after a valid one and an empty one. ErrorLine 3
        // therefore shows that lines count from one and that empty lines count too.
        nctest::compile(program, "G01X0\n\n" + c.block + "\nM30");
        EXPECT_EQ(program.outcome, CompileOutcome::kBuildFailed) << c.block;
        EXPECT_EQ(program.state.ErrorCode, c.code) << c.block;
        EXPECT_EQ(program.state.ErrorLine, 3) << c.block;
        EXPECT_EQ(program.state.FirstNode, nullptr) << "a failed build frees its nodes";
    }
}

TEST(WordParser, NinetyNineThousandNineHundredNinetyNineIsTheLargestBlockNumber) {
    nctest::CompiledProgram program;
    // Above 65535, so a 16-bit field like those of M and D could not hold it. N100000 is in the
    // error table.
    EXPECT_EQ(parseBlock(program, "N99999").N, 99999);
}

TEST(WordParser, EveryErrorCodeHasAText) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int code = 0; code <= 255; ++code) {
        const char* text = palvane::errorText(static_cast<std::uint8_t>(code));
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::string(text).size(), 0u) << code;
    }
    EXPECT_STREQ(palvane::errorText(5), "代码没有准确的数据位数！");
    EXPECT_STREQ(palvane::errorText(2), "缺少NC程序结束指令M02或M30！");
}

// The run settings are set before parsing because F is converted while the block compiles. With a
// cycle of 200, F600 becomes 200 * 600 / 60000000 = 0.002 in load mode, and RapidSpeed has no part
// in it. In a dry run the programmed F500 is replaced by RapidSpeed, taken over unconverted, so
// that comparison can be exact.
TEST(WordParser, FeedIsConvertedPerServoCycle) {
    nctest::CompiledProgram program;
    program.state.ServoCycle = 200;
    program.state.RapidSpeed = 0.5;
    program.state.RunMode = palvane::kRunLoad;
    EXPECT_DOUBLE_EQ(parseBlock(program, "G01X1F600").F, 200 * 600 / 60000000.0);

    nctest::CompiledProgram dryRun;
    dryRun.state.ServoCycle = 200;
    dryRun.state.RapidSpeed = 0.5;
    dryRun.state.RunMode = palvane::kRunDry;
    EXPECT_EQ(parseBlock(dryRun, "G01X1F500").F, 0.5);
}

// Y12345678 fills exactly one 8-byte step at the end of the line and X123456789 runs one digit
// past it. 1234567890123.25 needs a second step before its point.
TEST(WordParser, ANumberEndsAtTheFirstCharacterThatIsNoPartOfIt) {
    // The next word follows at once: after a short number, after runs of digits longer than
    // one 8-byte step on either side of the point, after a number at the line's end.
    const struct {
        const char* block;
        double x, y;
    } cases[] = {
        {"X-12.5Y3", -12.5, 3.0},
        {"X1234567890123.25Y2", 1234567890123.25, 2.0},
        {"X12345678.12345678Y-7", 12345678.12345678, -7.0},
        {"X.5Y12345678", 0.5, 12345678.0},
        {"Y1X123456789", 123456789.0, 1.0},
    };
    for (const auto& c : cases) {
        nctest::CompiledProgram program;
        const TSourceLine& node = parseBlock(program, c.block);
        EXPECT_EQ(node.X, c.x) << c.block;
        EXPECT_EQ(node.Y, c.y) << c.block;
    }
}

} // namespace
