/*
 * Checks the in-memory form of an INI text: parsing it, looking up and changing values, and
 * writing it back. Most tests parse a short literal, make a few changes and compare the whole
 * serialized text, so an unwanted change to any other line fails as well. Lookups ignore case and
 * use the first match, and edits follow the same rule. Lines an edit does not concern keep their
 * order, spacing and line ends.
 */
#include "platform/ini_document.h"

#include <gtest/gtest.h>

namespace {

using qxplatform::IniDocument;

// Holds a section and a key that each occur twice with different case and different values, blanks
// around names and values, and a value with a blank inside it.
const char* const kSample = "; settings\r\n"
                            "[Card0]\r\n"
                            "CardType = 1 \r\n"
                            "  SampleTime=200\r\n"
                            "\r\n"
                            "[card0]\r\n"
                            "CardType=3\r\n"
                            "[Options]\r\n"
                            "NewFile=1\r\n"
                            "newfile=0\r\n"
                            "Path = C:\\cmd files\\a.cmd\r\n";

// CardType is 1 in the first card section and 3 in the second, and NewFile is 1 before it is 0, so
// each expected value shows which match was used. Blanks around a value are dropped, but the one
// inside the path stays.
TEST(IniDocumentTest, NamesIgnoreCaseAndTheFirstMatchWins) {
    const IniDocument document = IniDocument::parse(kSample);
    EXPECT_EQ(document.value("CARD0", "cardtype"), "1");
    EXPECT_EQ(document.value("Card0", "SampleTime"), "200");
    EXPECT_EQ(document.value("options", "NEWFILE"), "1");
    EXPECT_EQ(document.value("Options", "Path"), "C:\\cmd files\\a.cmd");
    EXPECT_EQ(document.value("Options", "Missing"), std::nullopt);
    EXPECT_EQ(document.value("Missing", "NewFile"), std::nullopt);
}

TEST(IniDocumentTest, SectionsAndKeysAreListedInFileOrder) {
    const IniDocument document = IniDocument::parse(kSample);
    EXPECT_EQ(document.sectionNames(), (std::vector<std::string>{"Card0", "card0", "Options"}));
    // Both card sections are listed above, yet a key listing takes just the first match:
    // SampleTime occurs only in "[Card0]".
    EXPECT_EQ(document.keyNames("card0"), (std::vector<std::string>{"CardType", "SampleTime"}));
    EXPECT_EQ(document.keyNames("Options"),
              (std::vector<std::string>{"NewFile", "newfile", "Path"}));
}

// The changed line keeps the key's spelling from the file, not that of the call, and loses its
// leading blanks. "CardType = 1 " is not touched and keeps its blanks, including the one at its
// end.
TEST(IniDocumentTest, AWriteChangesOneValueInPlaceAndKeepsEverythingElse) {
    IniDocument document = IniDocument::parse(kSample);
    document.setValue("CARD0", "sampletime", "100");
    const std::string expected = "; settings\r\n"
                                 "[Card0]\r\n"
                                 "CardType = 1 \r\n"
                                 "SampleTime=100\r\n"
                                 "\r\n"
                                 "[card0]\r\n"
                                 "CardType=3\r\n"
                                 "[Options]\r\n"
                                 "NewFile=1\r\n"
                                 "newfile=0\r\n"
                                 "Path = C:\\cmd files\\a.cmd\r\n";
    EXPECT_EQ(document.serialize(), expected);
}

TEST(IniDocumentTest, AByteOrderMarkBeforeTheFirstLineIsKeptApartFromIt) {
    // Editors that write UTF-8 may put a byte-order mark first: the first section is still a
    // section, and the text stored keeps the mark where it was.
    const std::string text = "\xEF\xBB\xBF[Default Parameters]\r\nRapid Speed=3000\r\n";
    IniDocument document = IniDocument::parse(text);
    EXPECT_EQ(document.value("Default Parameters", "Rapid Speed"), "3000");
    EXPECT_EQ(document.sectionNames(), std::vector<std::string>{"Default Parameters"});
    EXPECT_EQ(document.serialize(), text);
    document.setValue("Default Parameters", "Rapid Speed", "2000");
    EXPECT_EQ(document.serialize(), "\xEF\xBB\xBF[Default Parameters]\r\nRapid Speed=2000\r\n");
    // A key line first, and the mark alone.
    EXPECT_EQ(IniDocument::parse("\xEF\xBB\xBFk=1\n[S]\nk=2\n").value("S", "k"), "2");
    EXPECT_EQ(IniDocument::parse("\xEF\xBB\xBF").serialize(), "\xEF\xBB\xBF");
    // Elsewhere the same bytes are characters like any other.
    EXPECT_EQ(IniDocument::parse("[S]\n\xEF\xBB\xBFk=1\n").value("S", "k"), std::nullopt);
}

// The new key z goes directly below x=1, ahead of the blank line that separates the sections. The
// new section C gets a blank line before it, and added lines end in "\n" like the rest of this
// text.
TEST(IniDocumentTest, MissingKeysGoAfterTheSectionsLastKeyAndMissingSectionsAtTheEnd) {
    IniDocument document = IniDocument::parse("[A]\nx=1\n\n[B]\ny=2\n");
    document.setValue("a", "z", "3");
    document.setValue("C", "w", "4");
    EXPECT_EQ(document.serialize(), "[A]\nx=1\nz=3\n\n[B]\ny=2\n\n[C]\nw=4\n");
}

// There is no earlier line whose ending could be copied, and no blank line is put before the first
// section.
TEST(IniDocumentTest, ANewDocumentUsesCrLf) {
    IniDocument document;
    document.setValue("Start", "Tool", "2");
    EXPECT_EQ(document.serialize(), "[Start]\r\nTool=2\r\n");
}

// Both removals ignore case, and removing something from a section that does not exist changes
// nothing.
TEST(IniDocumentTest, EraseSectionAndDeleteKey) {
    IniDocument document = IniDocument::parse("[A]\nx=1\ny=2\n[B]\nz=3\n");
    document.deleteKey("A", "X");
    document.eraseSection("b");
    EXPECT_EQ(document.serialize(), "[A]\ny=2\n");
    document.deleteKey("Missing", "y");
    document.eraseSection("Missing");
    EXPECT_EQ(document.serialize(), "[A]\ny=2\n");
}

TEST(IniDocumentTest, TextThatIsNotIniIsReadWithoutACrash) {
    // The first text is given its length of 10 because it contains zero bytes, at which a plain
    // literal would be cut off.
    const std::string inputs[] = {
        std::string("\0\0\0[\xff\xfe]=\0\n", 10),
        "[unterminated\nkey=value\n",
        "=novalue\n[]\n=\n[ ]\n==x\n",
        "no newline at all",
        "\r\r\r\n\n\n",
        std::string(5000, '['),
    };
    for (const std::string& input : inputs) {
        IniDocument document = IniDocument::parse(input);
        // Surviving the parse is not enough: a value set in such a document must be found at once
        // and again after the text is written and parsed anew, so leftovers of the input must not
        // hide the new section.
        document.setValue("S", "k", "v");
        EXPECT_EQ(document.value("s", "K"), "v");
        const IniDocument again = IniDocument::parse(document.serialize());
        EXPECT_EQ(again.value("S", "k"), "v");
    }
}

// A key above the first section cannot be reached through an empty section name, and a line
// starting with a semicolon gives no key, even when asked for with the semicolon.
TEST(IniDocumentTest, KeysBeforeAnySectionAndCommentsAreNotValues) {
    const IniDocument document = IniDocument::parse("x=1\n[A]\n;y=2\ny = 3\n");
    EXPECT_EQ(document.value("", "x"), std::nullopt);
    EXPECT_EQ(document.value("A", ";y"), std::nullopt);
    EXPECT_EQ(document.value("A", "y"), "3");
}

} // namespace
