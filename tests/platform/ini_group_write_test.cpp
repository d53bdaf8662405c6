// Writes of several values at once, files that may not be written, and the temporary file a
// write cut short leaves behind.
#include "platform/ini_file.h"

#include "support/forked_child.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using qxplatform::IniFile;
using qxplatform::IniValue;
using qxtest::TempDir;

const std::string kOldFile = "[Reference Point]\r\nx=0\r\ny=0\r\nz=0\r\n";

// Three values, each long enough that the file with one of them changed still fits below
// the size limit of the test, and the file with all three changed does not.
std::vector<IniValue> longReferencePoint() {
    const std::string digits(30, '7');
    return {IniValue::text("Reference Point", "x", digits),
            IniValue::text("Reference Point", "y", digits),
            IniValue::text("Reference Point", "z", digits)};
}
constexpr rlim_t kFileSizeLimit = 80;

mode_t modeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST(IniGroupWriteTest, SeveralValuesAreStoredInOneWrite) {
    TempDir dir;
    dir.write("a.ini", kOldFile);
    IniFile file(dir.file("a.ini"));
    ASSERT_TRUE(file.writeValues({IniValue::real("Reference Point", "x", 1.5),
                                  IniValue::integer("Reference Point", "z", -2),
                                  IniValue::text("Tool", "name", "drill")}));
    EXPECT_EQ(dir.read("a.ini"),
              "[Reference Point]\r\nx=1.5\r\ny=0\r\nz=-2\r\n\r\n[Tool]\r\nname=drill\r\n");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.ini"});
}

TEST(IniGroupWriteTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    TempDir dir;
    dir.write("a.ini", kOldFile);
    const std::string path = dir.file("a.ini");
    // The file system takes no more than kFileSizeLimit bytes of a file: the write of the
    // three values fails part of the way through.
    EXPECT_TRUE(qxtest::passesInChild([&path] {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit bounds { kFileSizeLimit, kFileSizeLimit };
        return ::setrlimit(RLIMIT_FSIZE, &bounds) == 0 &&
               !IniFile(path).writeValues(longReferencePoint());
    }));
    EXPECT_EQ(dir.read("a.ini"), kOldFile);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.ini"});
}

TEST(IniGroupWriteTest, AFileThatMayNotBeWrittenIsRefusedAndStaysAsItIs) {
    TempDir dir;
    dir.write("a.ini", kOldFile);
    const std::string path = dir.file("a.ini");
    // Read-only by its mode: refused even for a process that access() would let write it.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    IniFile file(path);
    EXPECT_FALSE(file.writeValues(longReferencePoint()));
    EXPECT_FALSE(file.writeInteger("Reference Point", "x", 1));
    EXPECT_FALSE(file.deleteKey("Reference Point", "x"));
    EXPECT_FALSE(file.eraseSection("Reference Point"));
    EXPECT_EQ(dir.read("a.ini"), kOldFile);
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.ini"});
    EXPECT_FALSE(qxplatform::mayReplaceFile(path));
    EXPECT_FALSE(qxplatform::mayReplaceFile(dir.path()));
    EXPECT_TRUE(qxplatform::mayReplaceFile(dir.file("new.ini")));
}

TEST(IniGroupWriteTest, AWriteThatFailsSaysWhyInErrno) {
    // Faults that hold for every user, root included.
    const struct {
        const char* name;
        void (*apply)(const TempDir& dir);
        int reason;
    } cases[] = {
        {"read-only by its mode",
         [](const TempDir& dir) { ::chmod(dir.file("a.ini").c_str(), 0444); }, EACCES},
        {"a directory where the temporary file goes",
         [](const TempDir& dir) { ::mkdir(dir.file("a.ini.tmp").c_str(), 0755); }, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.ini", kOldFile);
        c.apply(dir);
        errno = 0;
        EXPECT_FALSE(IniFile(dir.file("a.ini")).writeValues(longReferencePoint()));
        EXPECT_EQ(errno, c.reason);
        EXPECT_EQ(dir.read("a.ini"), kOldFile);
    }
    TempDir dir;
    errno = 0;
    EXPECT_FALSE(qxplatform::writeFileAtomically(dir.path(), "x=1\r\n"));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_TRUE(qxtest::passesInChild([&dir] {
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit bounds { kFileSizeLimit, kFileSizeLimit };
        errno = 0;
        return ::setrlimit(RLIMIT_FSIZE, &bounds) == 0 &&
               !IniFile(dir.file("b.ini")).writeValues(longReferencePoint()) && errno == EFBIG;
    }));
}

TEST(IniGroupWriteTest, AWriteKeepsTheFilesPermissions) {
    TempDir dir;
    dir.write("a.ini", kOldFile);
    const std::string path = dir.file("a.ini");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(IniFile(path).writeInteger("Reference Point", "x", 1));
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST(IniGroupWriteTest, TheNextWriteTakesOverATemporaryFileLeftBehind) {
    TempDir dir;
    dir.write("a.ini", kOldFile);
    // What a write killed before its rename leaves: the temporary file, half written.
    const std::string temporary = qxplatform::temporaryFileOf(dir.file("a.ini"));
    ASSERT_EQ(temporary, dir.file("a.ini.tmp"));
    dir.write("a.ini.tmp", "[Reference Point]\r\nx=12");
    ASSERT_TRUE(IniFile(dir.file("a.ini")).writeInteger("Reference Point", "y", 5));
    EXPECT_EQ(dir.read("a.ini"), "[Reference Point]\r\nx=0\r\ny=5\r\nz=0\r\n");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a.ini"});
}

} // namespace
