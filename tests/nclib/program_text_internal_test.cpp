// Normalising a program's text: lines split at LF, CR LF and CR, letters a to z upper-cased,
// blanks removed, every other byte kept.
#include "program_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using palvane::ProgramBytes;
using palvane::ProgramText;

ProgramText normalized(const std::string& text) {
    return ProgramText::normalize(ProgramBytes(text.begin(), text.end()));
}

TEST(ProgramText, EveryByteButLineEndsIsKeptUpperCasedWithoutBlanks) {
    std::string line;
    std::string expected;
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int c = 1; c < 256; ++c) {
            if (c == '\n' || c == '\r') {
                continue;
            }
            line += static_cast<char>(c);
            if (c != ' ') {
                expected += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            }
        }
        line += "   a b  c";
        expected += "ABC";
    }
    const ProgramText program = normalized(line + "\r\n" + line);
    ASSERT_EQ(program.lineCount(), 2u);
    EXPECT_EQ(program.line(0), expected);
    EXPECT_EQ(program.line(1), expected);
    EXPECT_EQ(program.lineText(1)[expected.size()], '\0');
}

TEST(ProgramText, LinesEndAtLfCrLfOrCr) {
    const ProgramText program = normalized("g01 x1\r\n\r\nm30\rN10 Y2\nlast line without end");
    ASSERT_EQ(program.lineCount(), 5u);
    const std::vector<std::string> lines = {"G01X1", "", "M30", "N10Y2", "LASTLINEWITHOUTEND"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(program.line(i), lines[i]) << i;
        EXPECT_STREQ(program.lineText(i), lines[i].c_str()) << i;
    }
    EXPECT_EQ(normalized("").lineCount(), 0u);
    EXPECT_EQ(normalized("x\n").lineCount(), 1u);
    EXPECT_EQ(normalized("\n").lineCount(), 1u);
}

TEST(ProgramText, EndCheckAndLabelSearch) {
    EXPECT_TRUE(normalized("x1\nm 3 0\n").hasProgramEnd());
    EXPECT_TRUE(normalized("M02\nX1").hasProgramEnd());
    EXPECT_FALSE(normalized("M2\nM3\n0\nM0\n2").hasProgramEnd());
    const ProgramText program = normalized("X1\nN123\nN1\nN12");
    EXPECT_EQ(program.findLabelLine(1), 1);
    EXPECT_EQ(program.findLabelLine(12), 1);
    EXPECT_EQ(program.findLabelLine(3), -1);
    EXPECT_EQ(program.findLabelLine(123), 1);
}

} // namespace
