// Long programs, whose lines are parsed on several threads up to the first block that calls,
// returns, starts a contour or ends the program: the same nodes, errors and expansions as a
// short program gives.
#include "compile_helpers.h"
#include "error_texts.h"
#include "node_line.h"
#include "parallel_parse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using palvane::CompileOutcome;

// Lines enough that the program is parsed on several threads.
constexpr int kLongProgramLines = static_cast<int>(palvane::kParallelParseLines) + 5000;

// A line as a CAM system writes it, in one of several forms, lower case and blanks included.
std::string camLine(std::mt19937& random, int index) {
    // A decimal with the given digits after the point, either sign.
    const auto number = [&random](std::size_t digits) {
        // The sign is kept apart and put back at the end, so the zero padding below works on
        // digits alone. With three digits, -42 becomes "42", then "0042", then "0.042" and finally
        // "-0.042".
        const int value = static_cast<int>(random() % 200000) - 100000;
        std::string text = std::to_string(value < 0 ? -value : value);
        // At least one digit must stand before the point, and the size test keeps the unsigned
        // subtraction from wrapping when the text is already long enough.
        text.insert(0, digits + 1 > text.size() ? digits + 1 - text.size() : 0, '0');
        text.insert(text.size() - digits, ".");
        return (value < 0 ? "-" : "") + text;
    };
    // The order in which the operands of a + chain draw their numbers is unspecified, so a seed
    // may give different lines under another compiler. The test is unaffected, as it compares with
    // the very strings it stored.
    switch (random() % 5) {
    case 0:
        return "N" + std::to_string(index % 99999 + 1) + " G01 X" + number(3) + " Y" + number(3);
    case 1: return "g02 x" + number(3) + " y" + number(3) + " i" + number(2) + " j" + number(4);
    case 2: return "G03X" + number(3) + "Y" + number(3) + "R" + number(2) + "F" + number(1);
    case 3: return "G91 G00 Z" + number(3) + " S1200 T0203";
    default: return "G90G01X" + number(3) + "F" + std::to_string(300 + index % 900);
    }
}

// The fields of a node that parsing sets, without its text pointer, successor and line.
void expectSameWords(const TSourceLine& node, const TSourceLine& alone, int line) {
    // Copies are changed, so the program's own list stays linked and numbered.
    TSourceLine left = node;
    TSourceLine right = alone;
    left.Text = right.Text = nullptr;
    left.Next = right.Next = nullptr;
    palvane::setSourceLineNumber(left, 0);
    palvane::setSourceLineNumber(right, 0);
    // Comparing bytes covers a field added to TSourceLine without a change here, but one that
    // holds an address or a place in the program must first be made equal above.
    EXPECT_EQ(std::memcmp(&left, &right, sizeof left), 0) << "line " << line;
}

// The fixed seed gives the same lines on each run of one build. The comparison holds only while a
// node carries its own line's words and nothing from the lines before it.
TEST(LongProgram, EveryNodeHoldsWhatItsLineGivesCompiledAlone) {
    std::mt19937 random(1313);
    std::vector<std::string> lines;
    std::string text;
    // One line fewer than the constant is generated, because the M30 below completes the count.
    for (int index = 0; index + 1 < kLongProgramLines; ++index) {
        lines.push_back(camLine(random, index));
        // Both line endings are mixed in one program, while the stored line has neither.
        text += lines.back() + (index % 3 == 0 ? "\r\n" : "\n");
    }
    text += "M30\r\n";
    nctest::CompiledProgram program;
    nctest::compile(program, text);
    ASSERT_EQ(program.outcome, CompileOutcome::kBuilt);
    const std::vector<const TSourceLine*> nodes = program.nodes();
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kLongProgramLines));
    EXPECT_EQ(program.state.LastNode, nodes.back());
    EXPECT_EQ(program.state.CurrentNode, nodes.front());
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        // ASSERT ends the test at the first wrong number instead of reporting thousands of shifted
        // lines.
        ASSERT_EQ(palvane::sourceLineNumber(*nodes[index]), static_cast<std::int32_t>(index + 1));
    }
    EXPECT_STREQ(nodes.back()->Text, "M30");
    // A step of 97 keeps the single compilations few, and since it is no multiple of 3 the samples
    // fall on both kinds of line ending.
    for (std::size_t index = 0; index < lines.size(); index += 97) {
        nctest::CompiledProgram alone;
        // The added M30 ends the small program, so the sampled line is its first node.
        nctest::compile(alone, lines[index] + "\nM30\n");
        ASSERT_EQ(alone.outcome, CompileOutcome::kBuilt) << lines[index];
        EXPECT_STREQ(nodes[index]->Text, alone.state.FirstNode->Text);
        expectSameWords(*nodes[index], *alone.state.FirstNode, static_cast<int>(index + 1));
    }
}

// Each case differs from the plain program only in the listed lines, so the expected result
// follows from where those stand.
TEST(LongProgram, TheWalkStopsAtTheFirstFaultCallOrEndAsInAShortProgram) {
    // Lines (1-based) replaced in a long straight program, and what the list then is.
    const struct {
        const char* name;
        // The fixed numbers up to 40001 index the line vector unchecked, so kLongProgramLines must
        // stay above them, and above 40010 for the last fault to lie behind the M02.
        std::vector<std::pair<int, std::string>> lines;
        CompileOutcome outcome;
        std::uint8_t code;
        std::int32_t errorLine;
        // Nodes count the expanded list, not the source lines. M98O77L2 adds the two lines of the
        // subprogram twice, so the lines up to M30 gain 4. A failed build leaves 0.
        std::size_t nodes;
    } cases[] = {
        {"two faults, the first reported",
         {{kLongProgramLines - 3000, "X1.2.3"}, {kLongProgramLines - 2000, "X--1"}},
         CompileOutcome::kBuildFailed,
         palvane::kMalformedNumber,
         kLongProgramLines - 3000,
         0},
        {"a fault in the first lines",
         {{3, "G01X"}},
         CompileOutcome::kBuildFailed,
         palvane::kNumberMissing,
         3,
         0},
        {"faults after the end block are never parsed",
         {{40000, "M02"}, {40001, "X1.2.3"}, {kLongProgramLines - 10, "N5N5"}},
         CompileOutcome::kBuilt,
         palvane::kNoError,
         0,
         40000},
        {"a call to a subprogram after the end",
         {{30000, "M98O77L2"},
          {kLongProgramLines - 2, "M30"},
          {kLongProgramLines - 1, "N77G01X7"},
          {kLongProgramLines, "M99"}},
         CompileOutcome::kBuilt,
         palvane::kNoError,
         0,
         static_cast<std::size_t>(kLongProgramLines - 2 + 4)},
        {"a fault after the call is found in the walk",
         {{30000, "M98O77"},
          {30001, "X1.2.3"},
          {kLongProgramLines - 2, "M30"},
          {kLongProgramLines - 1, "N77G01X7"},
          {kLongProgramLines, "M99"}},
         CompileOutcome::kBuildFailed,
         palvane::kMalformedNumber,
         30001,
         0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (int line = 1; line <= kLongProgramLines; ++line) {
            // The X value repeats the line number, so a node's text tells which line it came from.
            lines.push_back(line == kLongProgramLines ? "M30" : "G01X" + std::to_string(line));
        }
        // Replacements come last because the call cases also overwrite the final M30, moving it
        // two lines up to make room for the subprogram.
        for (const auto& [line, replacement] : c.lines) {
            lines[static_cast<std::size_t>(line - 1)] = replacement;
        }
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        nctest::CompiledProgram program;
        nctest::compile(program, text);
        EXPECT_EQ(program.outcome, c.outcome) << c.name;
        EXPECT_EQ(program.state.ErrorCode, c.code) << c.name;
        EXPECT_EQ(program.state.ErrorLine, c.errorLine) << c.name;
        const std::vector<const TSourceLine*> nodes = program.nodes();
        EXPECT_EQ(nodes.size(), c.nodes) << c.name;
        // A failed build has an empty list, on which back() would be undefined.
        if (c.outcome == CompileOutcome::kBuilt) {
            EXPECT_EQ(program.state.LastNode, nodes.back()) << c.name;
            EXPECT_EQ(program.state.Blocks.nodeCount(), c.nodes) << c.name;
        }
    }
    // The expansion of the call: the subprogram twice, then the line after the call.
    nctest::CompiledProgram program;
    std::string text;
    for (int line = 1; line <= kLongProgramLines; ++line) {
        text += line == 30000                   ? "M98O77L2\n"
                : line == kLongProgramLines - 2 ? "M30\n"
                : line == kLongProgramLines - 1 ? "N77G01X7\n"
                : line == kLongProgramLines     ? "M99\n"
                                                : "G01X" + std::to_string(line) + "\n";
    }
    nctest::compile(program, text);
    ASSERT_EQ(program.outcome, CompileOutcome::kBuilt);
    const std::vector<std::string> texts = program.texts();
    const std::vector<std::string> around(texts.begin() + 29998, texts.begin() + 30006);
    EXPECT_EQ(around, (std::vector<std::string>{"G01X29999", "M98O77L2", "N77G01X7", "M99",
                                                "N77G01X7", "M99", "G01X30001", "G01X30002"}));
    // A node keeps its source line number, not its place in the list: index 30005 would be the
    // 30006th line, less the 4 expanded nodes.
    EXPECT_EQ(palvane::sourceLineNumber(*program.nodes()[30005]), 30002);
}

} // namespace
