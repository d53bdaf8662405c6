// The label index names the same line as a search of the text from the top would.
#include "label_index.h"
#include "program_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using palvane::LabelIndex;
using palvane::ProgramBytes;
using palvane::ProgramText;

ProgramText normalized(const std::string& text) {
    return ProgramText::normalize(ProgramBytes(text.begin(), text.end()));
}

TEST(LabelIndex, NamesTheLineTheSearchFromTheTopFinds) {
    // Labels that start other labels, leading zeros, signs, several N on a line, labels
    // beyond 32 bits, labels only in the middle of a line.
    const ProgramText program = normalized("G01X1\n"
                                           "N123G01X1N45\n"
                                           "N1\n"
                                           "N12M99\n"
                                           "N007\n"
                                           "N0\n"
                                           "N-5X1\n"
                                           "N-05\n"
                                           "N-0\n"
                                           "X1N2147483647N99999999999\n"
                                           "N2147483648\n"
                                           "N\n"
                                           "NN46\n"
                                           "M30\n");
    LabelIndex index(program);
    for (std::int32_t label = -60; label <= 1300; ++label) {
        ASSERT_EQ(index.lineOf(label), program.findLabelLine(label)) << label;
    }
    for (const std::int32_t label : {2147483647, 214748364, 999999999, 99999999, -2147483647 - 1}) {
        EXPECT_EQ(index.lineOf(label), program.findLabelLine(label)) << label;
    }
    EXPECT_EQ(index.lineOf(1), 1);  // N123 comes before N1
    EXPECT_EQ(index.lineOf(45), 1); // in the middle of a line
    EXPECT_EQ(index.lineOf(0), 4);  // N007
    EXPECT_EQ(index.lineOf(7), -1);
    EXPECT_EQ(index.lineOf(-5), 6);
}

TEST(LabelIndex, AProgramWithoutLabelsHasNone) {
    const ProgramText program = normalized("G01X1\nM30\n");
    LabelIndex index(program);
    EXPECT_EQ(index.lineOf(1), -1);
    EXPECT_EQ(index.lineOf(0), -1);
}

} // namespace
