// The firmware image parser on its own: what it makes of well-formed images, the parts of
// the format it passes over, and every fault it must refuse.
#include "firmware_image.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using qx820::DspMemoryKind;
using qx820::FirmwareImageError;
using qx820::ParseFirmwareImage;

// The escape ends before the letter because i is not a hexadecimal digit, and neither is the o
// below. A letter from a to f in that place would be read as part of the escape.
const std::string kStart = "\x1B\x1Bi";
const std::string kEnd = "\x1B\x1Bo";

// A plain copy of a parsed section, so that whole lists can be written out as expected values and
// compared in one step.
struct Section {
    DspMemoryKind memory;
    std::uint16_t startAddress;
    std::vector<std::uint32_t> words;
};

std::vector<Section> sectionsOf(const qx820::FirmwareImage& image) {
    std::vector<Section> sections;
    for (const auto& section : image.sections) {
        sections.push_back({section.memory, section.startAddress, section.words});
    }
    return sections;
}

// This has to stay in the namespace of Section, where the comparison of two vectors finds it
// through its argument types.
bool operator==(const Section& a, const Section& b) {
    return a.memory == b.memory && a.startAddress == b.startAddress && a.words == b.words;
}

// Word 0 of program memory goes to startWord and the rest of its section moves up to address 1.
// The text also shows that "#x" closes a section like "#", that lower-case digits are accepted,
// and that 12345 is cut to 0x2345 in data memory.
TEST(FirmwareImageTest, SectionsGoToTheirMemoriesAndProgramWordZeroIsHeldBack) {
    const auto parse =
        ParseFirmwareImage(kStart + " @PA 0 A0B0C 1 2 #x @DA 7F 12345 fffe # " + kEnd);
    ASSERT_EQ(parse.error, FirmwareImageError::None);
    ASSERT_TRUE(parse.image);
    EXPECT_EQ(parse.image->startWord, 0x0A0B0Cu);
    const std::vector<Section> expected = {{DspMemoryKind::Program, 1, {1, 2}},
                                           {DspMemoryKind::Data, 0x7F, {0x2345, 0xFFFE}}};
    EXPECT_EQ(sectionsOf(*parse.image), expected);
}

TEST(FirmwareImageTest, WordsTakeTheWidthOfTheirMemory) {
    // Nine digits are more than either memory holds, and the surplus leading digits are dropped
    // without an error: 24 bits keep 456789 and 16 bits keep 6789. Neither section starts at
    // program address 0, so there is no start word.
    const auto parse = ParseFirmwareImage(kStart + " @PA 5 123456789 # @DA 5 123456789 #");
    ASSERT_TRUE(parse.image);
    const std::vector<Section> expected = {{DspMemoryKind::Program, 5, {0x456789}},
                                           {DspMemoryKind::Data, 5, {0x6789}}};
    EXPECT_EQ(sectionsOf(*parse.image), expected);
    EXPECT_FALSE(parse.image->startWord);
}

TEST(FirmwareImageTest, PassedOverPartsAndEndingsThatStillMakeAnImage) {
    // An end mark counts only once a section marker has been met; before that it is passed over
    // with the rest of the preamble. Sections with an unknown marker are skipped up to their "#"
    // without reading their words as numbers, so "zz" is no fault there. Text that simply stops
    // keeps the words read so far, and a section without words adds no entry.
    const struct {
        const char* name;
        std::string text;
        std::vector<Section> sections;
    } cases[] = {
        {"preamble with an end mark in it",
         kStart + " hello " + kEnd + " 12 @DA 1 2 #",
         {{DspMemoryKind::Data, 1, {2}}}},
        {"other marker",
         kStart + " @DA 1 2 # @XY 1 zz # 3 @PA 4 5 #",
         {{DspMemoryKind::Data, 1, {2}}, {DspMemoryKind::Program, 4, {5}}}},
        {"end mark ends a passed-over section",
         kStart + " @DA 1 2 # @XY 1 " + kEnd + " @PA 4 5 #",
         {{DspMemoryKind::Data, 1, {2}}}},
        {"nothing read after the end mark",
         kStart + " @DA 1 2 # " + kEnd + " @DA 9 9 # zzzzzzzzzzzzzzzzzzzz",
         {{DspMemoryKind::Data, 1, {2}}}},
        {"end of text inside a section", kStart + " @DA 1 2 3", {{DspMemoryKind::Data, 1, {2, 3}}}},
        {"end of text after a marker", kStart + " @DA 1 2 # @PA", {{DspMemoryKind::Data, 1, {2}}}},
        {"end of text after the start mark", kStart, {}},
        {"tabs, carriage returns and form feeds",
         kStart + "\r\n@DA\t1\f2\v#\r\n",
         {{DspMemoryKind::Data, 1, {2}}}},
        {"a section that just fits",
         kStart + " @PA 3FFE 1 2 #",
         {{DspMemoryKind::Program, 0x3FFE, {1, 2}}}},
        {"an empty section", kStart + " @PA 0 # @DA 3FFF #", {}},
    };
    for (const auto& c : cases) {
        const auto parse = ParseFirmwareImage(c.text);
        ASSERT_TRUE(parse.image) << c.name;
        EXPECT_EQ(sectionsOf(*parse.image), c.sections) << c.name;
    }
}

TEST(FirmwareImageTest, TheLastSectionFromProgramAddressZeroGivesTheStartWord) {
    // The first section leaves 0x11 as start word and 0x12 at address 1. The second replaces the
    // start word with 0x21 and, having no other word, adds no section.
    const auto parse = ParseFirmwareImage(kStart + " @PA 0 11 12 # @PA 0 21 #");
    ASSERT_TRUE(parse.image);
    EXPECT_EQ(parse.image->startWord, 0x21u);
    const std::vector<Section> expected = {{DspMemoryKind::Program, 1, {0x12}}};
    EXPECT_EQ(sectionsOf(*parse.image), expected);
}

TEST(FirmwareImageTest, FaultyImagesAreRefusedWithTheirFault) {
    // Sixteen characters are already too many for a token, while the nine digits used above are
    // accepted.
    const std::string longToken(16, '1');
    // Marks and markers must stand as tokens of their own, so "@PA" glued to the start mark hides
    // it. The token length is checked in the preamble and in passed-over sections too. Without its
    // "#", a section takes the next "@DA" as a word, which is a bad number. From 3FFE two words
    // still fit but a third would need address 4000, and a start address outside the memory is
    // refused even when no word follows.
    const struct {
        const char* name;
        std::string text;
        FirmwareImageError error;
    } cases[] = {
        {"empty", "", FirmwareImageError::NoStartMark},
        {"whitespace only", " \n\t ", FirmwareImageError::NoStartMark},
        {"no start mark", "@PA 0 1 # " + kEnd, FirmwareImageError::NoStartMark},
        {"start mark run into a token", kStart + "@PA 0 1 #", FirmwareImageError::NoStartMark},
        {"end mark first", kEnd + " " + kStart, FirmwareImageError::NoStartMark},
        {"long word", kStart + " @PA 1 " + longToken + " #", FirmwareImageError::TokenTooLong},
        {"long token in the preamble", kStart + " " + longToken, FirmwareImageError::TokenTooLong},
        {"long token in a passed-over section", kStart + " @XY " + longToken,
         FirmwareImageError::TokenTooLong},
        {"long start mark", kStart + "iiiiiiiiiiiiiiii", FirmwareImageError::TokenTooLong},
        {"word not hexadecimal", kStart + " @DA 1 12G #", FirmwareImageError::BadNumber},
        {"signed word", kStart + " @DA 1 -1 #", FirmwareImageError::BadNumber},
        {"0x prefix", kStart + " @DA 1 0x12 #", FirmwareImageError::BadNumber},
        {"address not hexadecimal", kStart + " @PA X 1 #", FirmwareImageError::BadNumber},
        {"section end missing", kStart + " @PA 1 1 @DA 1 1 #", FirmwareImageError::BadNumber},
        {"start address past memory", kStart + " @DA 4000 1 #",
         FirmwareImageError::AddressOutOfRange},
        {"empty section past memory", kStart + " @PA FFFF #",
         FirmwareImageError::AddressOutOfRange},
        {"words past memory", kStart + " @PA 3FFE 1 2 3 #", FirmwareImageError::AddressOutOfRange},
        {"fault after a good section", kStart + " @DA 1 2 # @DA 1 Z #",
         FirmwareImageError::BadNumber},
    };
    for (const auto& c : cases) {
        const auto parse = ParseFirmwareImage(c.text);
        EXPECT_EQ(parse.error, c.error) << c.name;
        // A fault leaves no image at all, even when good sections were read before it.
        EXPECT_FALSE(parse.image) << c.name;
    }
}

TEST(FirmwareImageTest, AFullMemoryOfWordsIsAccepted) {
    std::string text = kStart + " @PA 0";
    // 0x4000 words from address 0 fill program memory up to 0x3FFF. The first becomes the start
    // word, so the section keeps one fewer.
    for (int word = 0; word < 0x4000; ++word) {
        text += " FFFFFF";
    }
    const auto parse = ParseFirmwareImage(text + " #");
    ASSERT_TRUE(parse.image);
    ASSERT_EQ(parse.image->sections.size(), 1u);
    EXPECT_EQ(parse.image->sections.front().words.size(), 0x3FFFu);
    EXPECT_EQ(parse.image->startWord, 0xFFFFFFu);
}

} // namespace
