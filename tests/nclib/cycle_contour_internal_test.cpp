// Every turning cycle of a program keeps the length of its own contour.
#include "compile_helpers.h"

#include <gtest/gtest.h>

namespace {

using palvane::CompileOutcome;

// Compiling puts each contour behind its cycle: G71 is node 0 with N10 to N12 after it, G72 is
// node 4 with N20 after it, and M30 comes last, seven nodes in all.
TEST(CycleContour, EachCycleKeepsItsOwnContourLength) {
    nctest::CompiledProgram program;
    nctest::compile(program, "G71O10P12U1W1Q2\n"
                             "G72O20P20U1W1Q2\n"
                             "M30\n"
                             "N10G01X1\n"
                             "N11G01X2\n"
                             "N12G01X3\n"
                             "N20G01Z1\n");
    ASSERT_EQ(program.outcome, CompileOutcome::kBuilt);
    const auto nodes = program.nodes();
    ASSERT_EQ(nodes.size(), 7u);
    const auto& counts = program.state.CycleContourCounts;
    ASSERT_EQ(counts.count(nodes[0]), 1u);
    ASSERT_EQ(counts.count(nodes[4]), 1u);
    EXPECT_EQ(counts.at(nodes[0]), 3);
    EXPECT_EQ(counts.at(nodes[4]), 1);
    // The counts are keyed by node pointer, so they must go with the nodes. The destructor of
    // CompiledProgram frees the same state again.
    palvane::freeBlockList(program.state);
    EXPECT_TRUE(program.state.CycleContourCounts.empty());
}

} // namespace
