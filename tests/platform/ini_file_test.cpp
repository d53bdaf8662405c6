/*
 * Drives IniFile against real files: a test seeds bytes in its own TempDir, reads or writes
 * through IniFile, then compares the values returned or the exact bytes left on disk. Expected
 * contents spell out line endings, key order and number forms, so a change in any of these shows
 * up as a failure. Several tests also look at directory entries, inode or mode, because how a file
 * is replaced matters as much as what it then holds.
 */
#include "platform/ini_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using qxplatform::IniFile;
using qxtest::TempDir;

TEST(IniFileTest, AMissingFileReadsAsDefaultsAndIsCreatedOnWrite) {
    TempDir dir;
    IniFile file(dir.file("QXCmd.ini"));
    EXPECT_EQ(file.readString("Start", "Window", "none"), "none");
    EXPECT_EQ(file.readInteger("Start", "Window", 4), 4);
    EXPECT_FALSE(file.sectionExists("Start"));

    ASSERT_TRUE(file.writeInteger("Start", "Window", 2));
    // A file made by a write gets CRLF line ends; the LF file further down keeps its LF.
    EXPECT_EQ(dir.read("QXCmd.ini"), "[Start]\r\nWindow=2\r\n");
    // Section and key match without regard to case, and the default 4 differs from the stored 2,
    // so a missed lookup would show.
    EXPECT_EQ(file.readInteger("start", "WINDOW", 4), 2);
    EXPECT_TRUE(file.valueExists("START", "window"));
}

TEST(IniFileTest, IntegersRealsAndFlagsReadTheirDefaultWhenNotNumbers) {
    TempDir dir;
    dir.write("t.ini", "[N]\nint=12\nhex=0x1F\nfraction=1.5\nword=abc\nempty=\nreal=2.75\n"
                       "whole=20\ncomma=1,5\nflag=1\nzero=0\n");
    const IniFile file(dir.file("t.ini"));
    EXPECT_EQ(file.readInteger("N", "int", -1), 12);
    // 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(file.readInteger("N", "hex", -1), 31);
    // A fraction is refused outright, not cut to 1, so the caller gets its default.
    EXPECT_EQ(file.readInteger("N", "fraction", -1), -1);
    EXPECT_EQ(file.readInteger("N", "word", -1), -1);
    EXPECT_EQ(file.readInteger("N", "empty", -1), -1);
    EXPECT_EQ(file.readFloat("N", "real", -1.0), 2.75);
    EXPECT_EQ(file.readFloat("N", "whole", -1.0), 20.0);
    EXPECT_EQ(file.readFloat("N", "comma", -1.0), -1.0);
    EXPECT_EQ(file.readFloat("N", "word", -1.0), -1.0);
    // Each default is the opposite of the stored flag, so only the file's value can satisfy these
    // two checks.
    EXPECT_TRUE(file.readBool("N", "flag", false));
    EXPECT_FALSE(file.readBool("N", "zero", true));
    EXPECT_TRUE(file.readBool("N", "word", true));
}

TEST(IniFileTest, WritesUseTheStoredNumberForms) {
    TempDir dir;
    IniFile file(dir.file("XYTable.ini"));
    file.writeFloat("Speed", "Rapid", 20.0);
    file.writeFloat("Speed", "Cut", 0.00005);
    file.writeBool("Speed", "Flag", true);
    // Keys stand in the order they were written; 0.00005 is below 0.0001 and so takes the exponent
    // form.
    EXPECT_EQ(dir.read("XYTable.ini"), "[Speed]\r\nRapid=20\r\nCut=5E-5\r\nFlag=1\r\n");
}

TEST(IniFileTest, EachReadSeesTheFileAsItIsNow) {
    TempDir dir;
    // Built before the file exists and kept across both versions: a value cached at construction
    // or at the first read would fail here.
    const IniFile file(dir.file("a.ini"));
    dir.write("a.ini", "[S]\nk=1\n");
    EXPECT_EQ(file.readInteger("S", "k", 0), 1);
    dir.write("a.ini", "[S]\nk=2\n");
    EXPECT_EQ(file.readInteger("S", "k", 0), 2);
}

TEST(IniFileTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    TempDir dir;
    dir.write("a.ini", "[S]\nk=1\nother=keep\n");
    IniFile file(dir.file("a.ini"));
    ASSERT_TRUE(file.writeString("S", "k", "2"));
    EXPECT_EQ(dir.read("a.ini"), "[S]\nk=2\nother=keep\n");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.ini"});
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("a.ini").c_str(), &status), 0);
    // The mask drops the file-type bits of st_mode and keeps the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(IniFileTest, AWriteOfTheValuesTheFileHoldsLeavesItAlone) {
    TempDir dir;
    dir.write("a.ini", "[S]\r\nk=1\r\n");
    IniFile file(dir.file("a.ini"));
    const auto inode = [&dir] {
        struct stat status {};
        return ::stat(dir.file("a.ini").c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const auto before = inode();
    // A file is replaced by renaming a new one over it: the same inode means no rewrite.
    ASSERT_TRUE(file.writeValues({qxplatform::IniValue::integer("S", "k", 1)}));
    EXPECT_EQ(inode(), before);
    ASSERT_TRUE(file.writeValues({qxplatform::IniValue::integer("S", "k", 2)}));
    // Old and new file exist side by side until the rename, so they cannot share an inode number.
    EXPECT_NE(inode(), before);
    EXPECT_EQ(dir.read("a.ini"), "[S]\r\nk=2\r\n");
    // An empty file gains the value.
    dir.write("b.ini", "");
    ASSERT_TRUE(
        IniFile(dir.file("b.ini")).writeValues({qxplatform::IniValue::integer("S", "k", 1)}));
    EXPECT_EQ(dir.read("b.ini"), "[S]\r\nk=1\r\n");
}

TEST(IniFileTest, AFileBeginningWithAByteOrderMarkIsReadAndWrittenBackInItsForm) {
    TempDir dir;
    // The three bytes before the bracket are the UTF-8 byte order mark; taken as part of the first
    // line, they would hide the section header.
    dir.write("a.ini", "\xEF\xBB\xBF[Initial]\r\nMotion Acceleration=60000\r\n");
    IniFile file(dir.file("a.ini"));
    EXPECT_EQ(file.readFloat("Initial", "Motion Acceleration", 0.0), 60000.0);
    EXPECT_TRUE(file.sectionExists("initial"));
    ASSERT_TRUE(file.writeFloat("Initial", "Limit Sense", 3));
    EXPECT_EQ(dir.read("a.ini"),
              "\xEF\xBB\xBF[Initial]\r\nMotion Acceleration=60000\r\nLimit Sense=3\r\n");
}

TEST(IniFileTest, AWriteThatCannotBeStoredFailsAndChangesNothing) {
    TempDir dir;
    // The parent directory is missing and the write must not create it, nor leave a temporary file
    // elsewhere in dir.
    IniFile file(dir.file("no-such-directory/a.ini"));
    EXPECT_FALSE(file.writeString("S", "k", "1"));
    EXPECT_TRUE(dir.entries().empty());
}

} // namespace
