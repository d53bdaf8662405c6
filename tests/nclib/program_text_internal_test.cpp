// Normalising a program's text: lines split at LF, CR LF and CR, letters a to z upper-cased,
// blanks removed, every other byte kept.
#include "program_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using palvane::NormalizeTier;
using palvane::ProgramBytes;
using palvane::ProgramText;

ProgramText normalized(const std::string& text) {
    return ProgramText::normalize(ProgramBytes(text.begin(), text.end()));
}

// Every tier as the fastest one taken, so that each is held against the reference on its own.
constexpr NormalizeTier kTiers[] = {NormalizeTier::kByteShuffle, NormalizeTier::kEightBytes,
                                    NormalizeTier::kByteByByte};

ProgramText normalized(const std::string& text, NormalizeTier fastest) {
    return ProgramText::normalize(ProgramBytes(text.begin(), text.end()), fastest);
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

TEST(ProgramText, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
    for (const NormalizeTier tier : kTiers) {
        const auto tierNumber = static_cast<int>(tier);
        const ProgramText program =
            normalized("\xEF\xBB\xBFn1 g01 x1 y2 f1200\r\n\xEF\xBB\xBFm30\r\n", tier);
        ASSERT_EQ(program.lineCount(), 2u) << tierNumber;
        EXPECT_STREQ(program.lineText(0), "N1G01X1Y2F1200") << tierNumber;
        // Elsewhere the same bytes are characters of the line like any other.
        EXPECT_EQ(program.line(1), "\xEF\xBB\xBFM30") << tierNumber;
        EXPECT_EQ(normalized("\xEF\xBB\xBF", tier).lineCount(), 0u) << tierNumber;
        EXPECT_EQ(normalized("\xEF\xBB\xBF\n", tier).line(0), "") << tierNumber;
    }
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

namespace {

// The lines of a text as the normalisation defines them, one character at a time.
std::vector<std::string> referenceLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    const std::size_t first = text.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    for (std::size_t at = first; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\n' || c == '\r') {
            lines.push_back(line);
            line.clear();
            at += c == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 1 : 0;
        } else if (c != ' ') {
            line += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    if (text.size() > first && text.back() != '\n' && text.back() != '\r') {
        lines.push_back(line);
    }
    return lines;
}

TEST(ProgramText, RandomTextsNormaliseAsCharacterByCharacterByEveryTier) {
    // Long runs with and without blanks, every kind of line end at every offset, bytes above
    // 127: whatever tier a stretch of text takes, the result is the same.
    const std::string alphabet = "gGxXyY01.-+  \r\n\x80\xe4\xff{z";
    std::mt19937 random(1217);
    for (int round = 0; round < 3000; ++round) {
        // Some texts begin with a byte-order mark, which is no part of the first line.
        std::string text = round % 5 == 0 ? "\xEF\xBB\xBF" : "";
        const auto length = static_cast<std::size_t>(random() % 400);
        const unsigned lineEndOdds = 1 + random() % 60;
        const unsigned blankOdds = 1 + random() % 8;
        while (text.size() < length) {
            const unsigned pick = random();
            if (pick % lineEndOdds == 0) {
                text += "\r\n\n\r"[random() % 4];
            } else if (pick % blankOdds == 0) {
                text += ' ';
            } else {
                text += alphabet[random() % (alphabet.size() - 4)];
            }
        }
        const std::vector<std::string> expected = referenceLines(text);
        for (const NormalizeTier tier : kTiers) {
            const ProgramText program = normalized(text, tier);
            const auto tierNumber = static_cast<int>(tier);
            ASSERT_EQ(program.lineCount(), expected.size()) << tierNumber << ": " << text;
            for (std::size_t line = 0; line < expected.size(); ++line) {
                ASSERT_EQ(program.line(line), expected[line]) << tierNumber << ": " << text;
                ASSERT_EQ(program.lineText(line)[expected[line].size()], '\0') << tierNumber;
            }
        }
    }
}

TEST(ProgramText, LongTextsNormaliseAsCharacterByCharacterByEveryTier) {
    // Long texts are normalised in pieces cut between lines: CR LF pairs, blanks and a line
    // running over many megabytes at every place a cut may fall, and no line end at the end.
    const std::string alphabet = "gGxXyY01.-+  {z";
    std::mt19937 random(2027);
    // With a byte-order mark before the first line, which the first piece leaves out.
    std::string text = "\xEF\xBB\xBF";
    constexpr std::size_t kMegabyte = std::size_t{1} << 20;
    while (text.size() < 9 * kMegabyte) {
        const unsigned pick = random() % 32;
        if (pick == 0) {
            text += "\r\n";
        } else if (pick == 1) {
            text += "\n\r"[random() % 2];
        } else {
            text += alphabet[random() % alphabet.size()];
        }
        // Line ends just before, at and after every whole megabyte.
        const std::size_t toMegabyte = kMegabyte - text.size() % kMegabyte;
        if (toMegabyte <= 2) {
            text += "\r\n";
        }
    }
    text += std::string(5 * kMegabyte, 'a') + "\r\n" + std::string(3 * kMegabyte, ' ') + "x";
    const std::vector<std::string> expected = referenceLines(text);
    for (const NormalizeTier tier : kTiers) {
        const ProgramText program = normalized(text, tier);
        const auto tierNumber = static_cast<int>(tier);
        ASSERT_EQ(program.lineCount(), expected.size()) << tierNumber;
        for (std::size_t line = 0; line < expected.size(); ++line) {
            ASSERT_EQ(program.line(line), expected[line]) << tierNumber << ": " << line;
            ASSERT_EQ(program.lineText(line)[expected[line].size()], '\0') << line;
            // The pieces are moved together: each line follows the one before.
            if (line > 0) {
                ASSERT_EQ(program.lineText(line),
                          program.lineText(line - 1) + expected[line - 1].size() + 1)
                    << tierNumber << ": " << line;
            }
        }
    }
}

} // namespace
