// The library's writes of "XYTable.ini": each operation's values in one replacement of the
// file, and a read-only file left as it is.
#include "nc_card_fixture.h"

#include "xytable_settings.h"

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

using SettingsWrite = std::function<bool(const std::string& path)>;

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
        ASSERT_TRUE(operation.write(dir.file("whole.ini")));
        const std::size_t oldSize = kOldSettings.size();
        const std::size_t newSize = sizeOf(dir.file("whole.ini"));
        ASSERT_GT(newSize, oldSize + 8);
        const auto limit = static_cast<rlim_t>(oldSize + (newSize - oldSize) / 2);
        const std::string path = dir.file("XYTable.ini");
        EXPECT_TRUE(qxtest::passesInChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit bounds { limit, limit };
            return ::setrlimit(RLIMIT_FSIZE, &bounds) == 0 && !operation.write(path);
        }));
        EXPECT_EQ(dir.read("XYTable.ini"), kOldSettings);
    }
}

class ReadOnlySettingsTest : public NcCardTest {
protected:
    // Each pump lets 1 ms of card time pass; a wait that never ends makes the host quit.
    ReadOnlySettingsTest() {
        qxplatform::installMessagePumpHook([this, limit = 1000000]() mutable {
            clock().advance(1000);
            return --limit <= 0;
        });
    }
    ~ReadOnlySettingsTest() override { qxplatform::installMessagePumpHook({}); }
};

TEST_F(ReadOnlySettingsTest, AReadOnlyFileStaysAsItIsThroughARunAndTheFinalSave) {
    writeTableSettings({{"Tool Length Compensate", "Current Number", "1"}});
    QXInit();
    ASSERT_EQ(palvane::runState().Initialized, 1);
    const std::string path = dir.file("XYTable.ini");
    const std::string before = dir.read("XYTable.ini");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The run clears the reference point, G92 sets one, T0202 changes the tool length.
    const std::string program = writeProgram("part.nc", "G90G01X1F600\nG92X5Y5\nT0202\nM30\n");
    ASSERT_EQ(PreCompile(program.c_str(), 1), -1);
    std::int16_t result = 1;
    for (int call = 0; call < 100 && result == 1; ++call) {
        result = ReadCurrent(0);
    }
    EXPECT_EQ(result, 0);
    FreeNodes();
    QXFinal(0);
    EXPECT_EQ(dir.read("XYTable.ini"), before);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
    EXPECT_EQ(dir.entries().size(), 3u); // the settings, the program and the log
}

} // namespace
