// The library's writes of "XYTable.ini": each operation's values in one replacement of the
// file, and a file that cannot be written left as it is, with the operation that needed the
// write failing and saying why.
#include "nc_card_fixture.h"

#include "xytable_settings.h"

#include "palvane.h"

#include "platform/ini_file.h"
#include "platform/message_hooks.h"
#include "support/forked_child.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace nctest;

const std::string kOldSettings = "[Reference Point]\r\nx=0\r\ny=0\r\nz=0\r\n"
                                 "[Axis 1]\r\nMachine Coord=0\r\nReference Coord=0.00000\r\n"
                                 "[Axis 2]\r\nMachine Coord=0\r\nReference Coord=0.00000\r\n";

std::size_t sizeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

using SettingsWrite = std::function<palvane::SaveOutcome(const std::string& path)>;

TEST(SettingsWritesTest, EachOperationsValuesGoInOneReplacement) {
    palvane::SavedCoordinates saved;
    saved.machineCoord = {123456789, -987654321, 5, 6};
    saved.hasReferenceCoord = {true, true, false, false};
    saved.referenceCoord = {1234.56789, -9876.54321, 0.0, 0.0};
    const struct {
        const char* name;
        SettingsWrite write;
    } operations[] = {
        {"reference point",
         [](const std::string& path) {
             return palvane::writeReferencePoint(path, -1234.5678901, 2345.6789012, -3456.7890123);
         }},
        {"saved coordinates",
         [&saved](const std::string& path) { return palvane::writeSavedCoordinates(path, saved); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.name);
        qxtest::TempDir dir;
        dir.write("whole.ini", kOldSettings);
        dir.write("XYTable.ini", kOldSettings);
        // The size of the file with every value written; a limit half way there lets the
        // first values through but not all of them.
        ASSERT_FALSE(operation.write(dir.file("whole.ini")));
        const std::size_t oldSize = kOldSettings.size();
        const std::size_t newSize = sizeOf(dir.file("whole.ini"));
        ASSERT_GT(newSize, oldSize + 8);
        const auto limit = static_cast<rlim_t>(oldSize + (newSize - oldSize) / 2);
        const std::string path = dir.file("XYTable.ini");
        EXPECT_TRUE(qxtest::passesInChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit bounds { limit, limit };
            return ::setrlimit(RLIMIT_FSIZE, &bounds) == 0 &&
                   operation.write(path) == palvane::SaveFault::kTooLarge;
        }));
        EXPECT_EQ(dir.read("XYTable.ini"), kOldSettings);
    }
}

class SettingsSaveTest : public NcCardTest {
protected:
    // Each pump lets 1 ms of card time pass; a wait that never ends makes the host quit.
    SettingsSaveTest() {
        qxplatform::installMessagePumpHook([this, limit = 1000000]() mutable {
            clock().advance(1000);
            return --limit <= 0;
        });
    }
    ~SettingsSaveTest() override { qxplatform::installMessagePumpHook({}); }

    // ReadCurrent until the run ends; its last result.
    static std::int16_t runToTheEnd() {
        std::int16_t result = 1;
        for (int call = 0; call < 100 && result == 1; ++call) {
            result = ReadCurrent(0);
        }
        return result;
    }
};

// Ways "XYTable.ini" cannot be saved that hold for every user, root included, and the reason
// the library gives; `undo` lets the file be written again.
struct SaveFaultCase {
    const char* name;
    std::function<void(const qxtest::TempDir&)> apply;
    std::function<void(const qxtest::TempDir&)> undo;
    const char* reason;
};

const SaveFaultCase kSaveFaults[] = {
    {"read-only by its mode",
     [](const qxtest::TempDir& dir) { ::chmod(dir.file("XYTable.ini").c_str(), 0444); },
     [](const qxtest::TempDir& dir) { ::chmod(dir.file("XYTable.ini").c_str(), 0644); },
     "XYTable.ini无法保存：没有写入权限！"},
    {"a directory where its temporary file goes",
     [](const qxtest::TempDir& dir) { ::mkdir(dir.file("XYTable.ini.tmp").c_str(), 0755); },
     [](const qxtest::TempDir& dir) { ::rmdir(dir.file("XYTable.ini.tmp").c_str()); },
     "XYTable.ini无法保存：XYTable.ini或其临时文件XYTable.ini.tmp的位置被目录占用！"},
};

TEST_F(SettingsSaveTest, ABlockThatCannotSaveEndsTheRunAtItsLineAndTheFileStaysWhole) {
    // G92 saves the reference point, T0202 and G28 the tool-length number: a block whose value
    // cannot be saved ends the run with -1 at its line, naming the file and the reason.
    const char* const programs[] = {
        "G90G01X1F600\nG92X5Y5\nG01X2\nM30\n",
        "G90G01X1F600\nT0202\nG01X2\nM30\n",
        "G90G01X1F600\nG28\nG01X2\nM30\n",
    };
    for (const SaveFaultCase& fault : kSaveFaults) {
        for (const char* text : programs) {
            SCOPED_TRACE(std::string(fault.name) + ": " + text);
            palvane::resetRunState();
            writeTableSettings({{"Tool Length Compensate", "Current Number", "1"}});
            QXInit();
            ASSERT_EQ(palvane::runState().Initialized, 1);
            const std::string before = dir.read("XYTable.ini");
            const std::string program = writeProgram("part.nc", text);
            fault.apply(dir);
            // The run clears the reference point, which the file already reads as the origin.
            ASSERT_EQ(PreCompile(program.c_str(), 1), -1);
            EXPECT_EQ(runToTheEnd(), -1);
            EXPECT_STREQ(errorInfo().Msg, fault.reason);
            EXPECT_EQ(errorInfo().Line, 2);
            FreeNodes();
            fault.undo(dir);
            EXPECT_EQ(dir.read("XYTable.ini"), before);
        }
    }
}

TEST_F(SettingsSaveTest, AFinalSaveThatFailsIsTheErrorAfterQXFinalAndTheCardIsClosed) {
    for (const SaveFaultCase& fault : kSaveFaults) {
        SCOPED_TRACE(fault.name);
        palvane::resetRunState();
        // A saved coordinate beyond its limit (none set) starts from 0, which is then saved.
        writeTableSettings({{"Axis 1", "Reference Coord", "5"}});
        QXInit();
        ASSERT_EQ(palvane::runState().Initialized, 1);
        const std::string before = dir.read("XYTable.ini");
        fault.apply(dir);
        QXFinal(1);
        EXPECT_FALSE(sim().isOpen(0));
        EXPECT_STREQ(errorInfo().Msg, fault.reason);
        EXPECT_EQ(errorInfo().Line, 0);
        fault.undo(dir);
        EXPECT_EQ(dir.read("XYTable.ini"), before);
    }
    // Saved: no error.
    QXInit();
    QXFinal(1);
    EXPECT_STREQ(errorInfo().Msg, PALVANE_NO_ERROR_TEXT);
    EXPECT_EQ(setting("Axis 1", "Reference Coord"), "0.00000");
}

TEST_F(SettingsSaveTest, AG92ThatFindsNoRoomForTheFileEndsTheRunAndTheFileStaysWhole) {
    writeTableSettings();
    QXInit();
    ASSERT_EQ(palvane::runState().Initialized, 1);
    const std::string before = dir.read("XYTable.ini");
    const std::string program = writeProgram("part.nc", "G90G01X1F600\nG92X5Y5\nM30\n");
    // No file may grow beyond the settings as they are: the new reference point finds no room.
    EXPECT_TRUE(qxtest::passesInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const auto limit = static_cast<rlim_t>(before.size());
        const struct rlimit bounds { limit, limit };
        if (::setrlimit(RLIMIT_FSIZE, &bounds) != 0 || PreCompile(program.c_str(), 1) != -1) {
            return false;
        }
        const std::int16_t result = runToTheEnd();
        const TErrorInfo info = errorInfo();
        return result == -1 && info.Line == 2 &&
               std::string(info.Msg) == "XYTable.ini无法保存：文件超出大小限制！";
    }));
    EXPECT_EQ(dir.read("XYTable.ini"), before);
}

TEST_F(SettingsSaveTest, AReadOnlyFileThatAlreadyHoldsTheValuesRunsThrough) {
    // Nothing is lost: the file says what the run would write (the origin as reference point,
    // tool-length number 1), so the run and the final save go through without writing it.
    writeTableSettings({{"Tool Length Compensate", "Current Number", "1"},
                        {"Reference Point", "x", "5"},
                        {"Reference Point", "y", "5"}});
    QXInit();
    ASSERT_EQ(palvane::runState().Initialized, 1);
    const std::string path = dir.file("XYTable.ini");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string program = writeProgram("part.nc", "G90G01X1F600\nT0101\nM30\n");
    // The file's reference point is not the origin that the run's start writes.
    EXPECT_EQ(PreCompile(program.c_str(), 1), 0);
    EXPECT_STREQ(errorInfo().Msg, "XYTable.ini无法保存：没有写入权限！");
    EXPECT_EQ(errorInfo().Line, 0);
    FreeNodes();
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    qxplatform::IniFile(path).writeValues({
        qxplatform::IniValue::text("Reference Point", "x", "0"),
        qxplatform::IniValue::text("Reference Point", "y", "0"),
    });
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::string held = dir.read("XYTable.ini");
    ASSERT_EQ(PreCompile(program.c_str(), 1), -1);
    EXPECT_EQ(runToTheEnd(), 0);
    EXPECT_STREQ(errorInfo().Msg, PALVANE_NO_ERROR_TEXT);
    FreeNodes();
    EXPECT_EQ(dir.read("XYTable.ini"), held);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
}

} // namespace
