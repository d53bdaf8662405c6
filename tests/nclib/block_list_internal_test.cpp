// Building the block list: order of execution with subprogram calls and contour cycles
// expanded, the end check, and runaway expansions refused.
#include "compile_helpers.h"
#include "error_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using palvane::CompileOutcome;
using Texts = std::vector<std::string>;

// The call and each M99 are nodes themselves, so three passes over the two-line subprogram give
// six nodes between the call and the line after it.
TEST(BlockList, RepeatedSubprogramRunsInFullThenContinuesAfterTheCall) {
    nctest::CompiledProgram program;
    nctest::compile(program, "G01X1\n"
                             "M98O10L3\n"
                             "G01X2\n"
                             "M30\n"
                             "N10G01X5\n"
                             "M99\n");
    ASSERT_EQ(program.outcome, CompileOutcome::kBuilt);
    // Ten nodes from six lines: nothing is cut at the line count.
    EXPECT_EQ(program.texts(), (Texts{"G01X1", "M98O10L3", "N10G01X5", "M99", "N10G01X5", "M99",
                                      "N10G01X5", "M99", "G01X2", "M30"}));
    // A finished build leaves the current node at the head, where execution starts.
    EXPECT_EQ(program.state.CurrentNode, program.state.FirstNode);
}

TEST(BlockList, LabelSearchIsASubstringTestFromTheTop) {
    nctest::CompiledProgram program;
    nctest::compile(program, "M98O1\n"
                             "M30\n"
                             "N10X10\n"
                             "M99\n"
                             "N1X1\n"
                             "M99\n");
    ASSERT_EQ(program.outcome, CompileOutcome::kBuilt);
    EXPECT_EQ(program.texts(), (Texts{"M98O1", "N10X10", "M99", "M30"}));
}

TEST(BlockList, ANestedCallReplacesThePendingOneSoTheOuterReturnIsLost) {
    nctest::CompiledProgram program;
    // After the inner return, the outer M99 finds no pending call and repeats the inner
    // subprogram without end.
    nctest::compile(program,
                    "M98O10\n"
                    "M30\n"
                    "N10M98O20\n"
                    "X1\n"
                    "M99\n"
                    "N20X2\n"
                    "M99\n",
                    100);
    EXPECT_EQ(program.outcome, CompileOutcome::kBuildFailed);
    EXPECT_EQ(program.state.ErrorCode, palvane::kSubprogramCallError);
    EXPECT_EQ(program.state.ErrorLine, 3);
}

// Without a call to return to, M99 jumps to the last line, so X1 is skipped and the M30 there ends
// the list.
TEST(BlockList, AReturnBeforeAnyCallGoesToTheLastLine) {
    nctest::CompiledProgram program;
    nctest::compile(program, "M99\nX1\nM30\n");
    ASSERT_EQ(program.outcome, CompileOutcome::kBuilt);
    EXPECT_EQ(program.texts(), (Texts{"M99", "M30"}));
}

TEST(BlockList, ContourLinesFollowTheCycleBlockThenParsingResumes) {
    nctest::CompiledProgram program;
    nctest::compile(program, "G71O10P11U1W1Q2\n"
                             "G00X10\n"
                             "M30\n"
                             "N10G01X1\n"
                             "N11G01X2\n");
    ASSERT_EQ(program.outcome, CompileOutcome::kBuilt);
    EXPECT_EQ(program.texts(), (Texts{"G71O10P11U1W1Q2", "N10G01X1", "N11G01X2", "G00X10", "M30"}));
    EXPECT_EQ(program.state.ContourCount, 2);
}

TEST(BlockList, BuildErrorsReportTheCallingLine) {
    const struct {
        const char* text;
        std::uint8_t code;
        std::int32_t line;
    } cases[] = {
        // A missing label.
        {"X1\nM98O77\nM30\n", palvane::kSubprogramCallError, 2},
        {"X1\nG72O10P99\nM30\nN10X1\n", palvane::kContourLabelNotFound, 2},
        // A subprogram that runs past the last line without M99.
        {"M98O10\nM30\nN10G01X1\n", palvane::kSubprogramCallError, 1},
        // A return after a call in the last line.
        {"N10X1\nM99\nM30\nM98O10\n", palvane::kSubprogramCallError, 4},
        // M99 reached a second time without a pending call.
        {"M99\nM30\nM99\n", palvane::kSubprogramCallError, 3},
        // The main program runs off its end.
        {"X1\nX2\nX3M30M1\n", palvane::kSubprogramCallError, 3},
    };
    for (const auto& c : cases) {
        nctest::CompiledProgram program;
        nctest::compile(program, c.text);
        EXPECT_EQ(program.outcome, CompileOutcome::kBuildFailed) << c.text;
        EXPECT_EQ(program.state.ErrorCode, c.code) << c.text;
        EXPECT_EQ(program.state.ErrorLine, c.line) << c.text;
        // A failed build must leave no list behind, not even the nodes made before the error.
        EXPECT_EQ(program.state.FirstNode, nullptr) << c.text;
    }
}

TEST(BlockList, EndlessExpansionsStopAtTheListBoundWithError4AtTheCall) {
    const char* programs[] = {
        "X1\nM98O10L-1\nM30\nN10X1\nM99\n",  // a negative count never counts down to 0
        "X1\nM98O10L0.5\nM30\nN10X1\nM99\n", // nor does a count below 1
        "X1\nM98O10L99999999999999999999999\nM30\nN10X1\nM99\n",
    };
    for (const char* text : programs) {
        nctest::CompiledProgram program;
        // Each pass adds two nodes, N10X1 and M99, so the bound of 1000 is met after about 500
        // passes, long before the huge count could run out.
        nctest::compile(program, text, 1000);
        EXPECT_EQ(program.outcome, CompileOutcome::kBuildFailed) << text;
        EXPECT_EQ(program.state.ErrorCode, palvane::kSubprogramCallError) << text;
        EXPECT_EQ(program.state.ErrorLine, 2) << text;
    }
}

// The same count as above does no harm here: M30 ends the list in the first pass, before any M99
// could start another.
TEST(BlockList, AHugeRepeatCountEndsNormallyWhenTheSubprogramEndsTheProgram) {
    nctest::CompiledProgram program;
    nctest::compile(program, "M98O10L99999999999999999999999\nN10M30\n", 1000);
    ASSERT_EQ(program.outcome, CompileOutcome::kBuilt);
    EXPECT_EQ(program.texts(), (Texts{"M98O10L99999999999999999999999", "N10M30"}));
}

// M2 alone does not satisfy this check, although the next test shows it ending a list when M30
// stands further down. The error is put at the last line: 0 for an empty text, and 3 for three
// line feeds, as the final one opens no fourth line.
TEST(BlockList, TheEndInstructionMustAppearAsText) {
    const struct {
        const char* text;
        std::int32_t line;
    } cases[] = {{"G01X1\nM2\n", 2}, {"", 0}, {"G01X1\r\nG01X2\r\nM3", 3}, {"\n\n\n", 3}};
    for (const auto& c : cases) {
        nctest::CompiledProgram program;
        nctest::compile(program, c.text);
        EXPECT_EQ(program.outcome, CompileOutcome::kNoProgramEnd) << c.text;
        EXPECT_EQ(program.state.ErrorCode, palvane::kProgramEndMissing);
        EXPECT_EQ(program.state.ErrorLine, c.line) << c.text;
    }
}

// The list stops at M02 or M2 even with M30 still to come; that later M30 is there for the text
// check. The rows also cover CR, LF and CRLF line ends, and the expected texts are the normalised
// ones, in capitals and without blanks: "m 3 0" becomes M30.
TEST(BlockList, TheListEndsWithTheFirstEndBlock) {
    const struct {
        const char* text;
        Texts texts;
    } cases[] = {
        {"M30", {"M30"}},
        {"X1\r\nm02\r\nX2\r\nM30\r\n", {"X1", "M02"}},
        {"X1\rM2\rM30", {"X1", "M2"}},
        {"x 1 ;\nm 3 0", {"X1;", "M30"}},
    };
    for (const auto& c : cases) {
        nctest::CompiledProgram program;
        nctest::compile(program, c.text);
        ASSERT_EQ(program.outcome, CompileOutcome::kBuilt) << c.text;
        EXPECT_EQ(program.texts(), c.texts) << c.text;
    }
}

} // namespace
