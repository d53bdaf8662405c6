// "XYTable.ini" as the library reads and writes it: defaults, format rules and writes.
#include "xytable_settings.h"

#include "platform/ini_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace palvane;

// Every test gets a fixture object of its own, and the settings file does not exist until the test
// writes it. A test that skips dir.write therefore runs against a missing file.
class XYTableSettings : public ::testing::Test {
protected:
    std::string path() const { return dir.file("XYTable.ini"); }
    qxtest::TempDir dir;
};

TEST_F(XYTableSettings, AMissingFileGivesTheLibrarysDefaults) {
    const SettingsReader settings(path());
    NCRunState state;
    // Values that differ from the defaults are put in first, so the checks below prove that a
    // missing key overwrites the field and does not merely leave it alone.
    state.TableAxes = 7;
    state.TableAxisMap = {1, 2, 3, 4};
    ReadMotionDefaults(state, settings);
    EXPECT_EQ(state.ServoCycle, 0);
    EXPECT_EQ(state.RapidSpeed, 0.0);
    EXPECT_EQ(state.MotionAcc, 0.0);
    EXPECT_EQ(state.TableAxes, 2);
    EXPECT_EQ(state.TableAxisMap, (std::array<std::int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(state.AxisEquivalent, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(state.CoordinateLimit, (Position{0, 0, 0, 0}));

    const InitialSettings initial = readInitialSettings(settings);
    EXPECT_EQ(initial.limitSense, 0);
    EXPECT_EQ(initial.encoderSense, 15);
    EXPECT_EQ(initial.cardType, 1);
    EXPECT_EQ(initial.motionAcceleration, 0.0);

    // Axes are numbered from 1 here, as in the section names: number 1 reads "[Axis 1]", whose
    // Equivalent lands in AxisEquivalent[0].
    const AxisSettings axis = readAxisSettings(settings, 3);
    EXPECT_EQ(axis.kp, 20.0);
    EXPECT_EQ(axis.ki, 0.0);
    EXPECT_EQ(axis.kd, 60.0);
    EXPECT_EQ(axis.integralLimit, 100);
    EXPECT_EQ(axis.motorLimit, 20000);
    EXPECT_EQ(axis.positionErrorLimit, 0);
    EXPECT_EQ(axis.accelerationLimit, 0.05);
    EXPECT_EQ(axis.velocity, 1.88);
    EXPECT_EQ(axis.acceleration, 0.0076);
    EXPECT_EQ(axis.jerk, 0.0025);
    EXPECT_EQ(axis.maxAcceleration, 0.1);
    EXPECT_EQ(axis.machineCoord, 0);
    EXPECT_EQ(axis.referenceCoord, 0.0);

    EXPECT_EQ(readMapCoefficients(settings, 2), (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(readToolRadius(settings, 5), 0.0);
    EXPECT_EQ(readToolLengthOffset(settings, 3, 'x'), 0.0);
    EXPECT_EQ(readToolLengthNumber(settings), 0);
    EXPECT_EQ(readSpindlePulses(settings), 4800);
}

TEST_F(XYTableSettings, StoredValuesAreReadAndConverted) {
    // The file leaves out some keys on purpose, such as Map_c, Map_d and the "a" of the reference
    // point. The checks expect 0 in those places beside the stored values.
    dir.write("XYTable.ini",
              "[Default Parameters]\r\nRapid Speed=3000\r\nCut Speed=1200\r\n"
              "Z Axis Speed=600\r\nServo Cycle=200\r\nSpindle pulses=1024\r\n"
              "[initial]\r\nMOTION ACCELERATION=60000\r\nCard Type=3\r\n"
              "[Reference Point]\r\nx=1.5\r\ny=-2\r\nz=3\r\n"
              "[Coordinate Limit]\r\nx=500\r\ny=400\r\nz=100\r\n"
              "[Map Axes]\r\nx=2\r\ny=1\r\nz=3\r\na=4\r\n"
              "[XYZorXY]\r\nTableAxes=3\r\n"
              "[Axis 1]\r\nEquivalent=0.001\r\nMap_a=1000\r\nMap_b=0.5\r\nKp=25.5\r\n"
              "Machine Coord=-1234\r\nReference Coord=12.50000\r\n"
              "[Tool Radius Compensate]\r\n5=2.5\r\n"
              "[Tool Length Compensate]\r\nCurrent Number=3\r\n3x=1.25\r\n3z=-4\r\n");
    const SettingsReader settings(path());
    NCRunState state;
    ReadMotionDefaults(state, settings);
    EXPECT_EQ(state.ServoCycle, 200);
    // Speeds are scaled by the servo cycle from the same file: 200 * 3000 / 60000000 = 0.01 for
    // the rapid speed, 0.004 for the cut speed and 0.002 for the Z axis.
    EXPECT_DOUBLE_EQ(state.RapidSpeed, 200 * 3000 / 60000000.0);
    EXPECT_DOUBLE_EQ(state.CutSpeed, 200 * 1200 / 60000000.0);
    EXPECT_DOUBLE_EQ(state.ZAxisSpeed, 200 * 600 / 60000000.0);
    // An acceleration takes the cycle and the divisor twice, which gives about 6.67e-7. The
    // literal 60000.0 keeps the product in floating point, as 200 * 60000 * 200 is 2.4e9 and too
    // large for a 32-bit int.
    EXPECT_DOUBLE_EQ(state.MotionAcc, 200 * 60000.0 * 200 / 60000000.0 / 60000000.0);
    EXPECT_EQ(state.ReferencePoint, (Position{1.5, -2, 3, 0}));
    EXPECT_EQ(state.CoordinateLimit, (Position{500, 400, 100, 0}));
    EXPECT_EQ(state.TableAxisMap, (std::array<std::int16_t, 4>{2, 1, 3, 4}));
    EXPECT_EQ(state.AxisEquivalent[0], 0.001);
    EXPECT_EQ(state.TableAxes, 3);

    EXPECT_EQ(readInitialSettings(settings).cardType, 3);
    const AxisSettings axis = readAxisSettings(settings, 1);
    EXPECT_EQ(axis.kp, 25.5);
    EXPECT_EQ(axis.machineCoord, -1234);
    EXPECT_EQ(axis.referenceCoord, 12.5);
    EXPECT_EQ(readMapCoefficients(settings, 1), (std::array<double, 4>{1000, 0.5, 0, 0}));
    EXPECT_EQ(readToolRadius(settings, 5), 2.5);
    EXPECT_EQ(readToolLengthNumber(settings), 3);
    // The key is the tool number followed by the axis letter, so 3 and 'x' read "3x".
    EXPECT_EQ(readToolLengthOffset(settings, 3, 'x'), 1.25);
    EXPECT_EQ(readToolLengthOffset(settings, 3, 'z'), -4.0);
    EXPECT_EQ(readSpindlePulses(settings), 1024);
}

// A value that is out of range gives the default and is not clamped: a cycle of 70000 becomes 0,
// not 65535, and tool number 17 becomes 0, not 16. For the table axes the fallback is 2, whether
// the text is 5, 0 or no number at all.
TEST_F(XYTableSettings, ValuesOutsideTheirFormReadAsDefaults) {
    const struct {
        const char* servoCycle;
        const char* tableAxes;
        const char* toolNumber;
        std::uint16_t expectedCycle;
        int expectedAxes;
        std::uint16_t expectedTool;
    } cases[] = {
        {"162.5", "5", "17", 0, 2, 0}, // a fraction is no integer; 5 axes are 2; above 16 is 0
        {"162", "3", "16", 162, 3, 16},
        {"70000", "0", "-1", 0, 2, 0}, // beyond the 16-bit servo cycle
        {"abc", "x", "", 0, 2, 0},
    };
    for (const auto& c : cases) {
        dir.write("XYTable.ini", std::string("[Default Parameters]\nServo Cycle=") + c.servoCycle +
                                     "\n[XYZorXY]\nTableAxes=" + c.tableAxes +
                                     "\n[Tool Length Compensate]\nCurrent Number=" + c.toolNumber +
                                     "\n[Axis 2]\nKp=x\n");
        // The reader is built after the write in each round, so it sees the file of its own row.
        const SettingsReader settings(path());
        NCRunState state;
        ReadMotionDefaults(state, settings);
        EXPECT_EQ(state.ServoCycle, c.expectedCycle) << c.servoCycle;
        EXPECT_EQ(state.TableAxes, c.expectedAxes) << c.tableAxes;
        EXPECT_EQ(readToolLengthNumber(settings), c.expectedTool) << c.toolNumber;
        EXPECT_EQ(readAxisSettings(settings, 2).kp, 20.0);
    }
}

TEST_F(XYTableSettings, WritesChangeTheirKeysAndKeepTheRest) {
    dir.write("XYTable.ini", "; table of machine 2\r\n[Reference Point]\r\nx=7\r\n[Axis 1]\r\n"
                             "Kp=30\r\n");
    // The write functions return an optional error, and an empty one means the write succeeded.
    EXPECT_EQ(writeReferencePoint(path(), 0.0, 12.5, -0.25), std::nullopt);
    SavedCoordinates saved;
    saved.machineCoord = {100, -200, 0, 4};
    // Only axes whose flag is set get a "Reference Coord". Axis 3 carries 99.0 with its flag off,
    // so a write that ignored the flags would leave that key in the file. Machine coordinates have
    // no such flag.
    saved.hasReferenceCoord = {true, true, false, false};
    saved.referenceCoord = {12.5, 3.0, 99.0, 0.0};
    EXPECT_EQ(writeSavedCoordinates(path(), saved), std::nullopt);
    EXPECT_EQ(writeToolLengthNumber(path(), 2), std::nullopt);

    // Opened after the last write, so it reads what is in the file. Reference points are stored
    // without padding, as "0" and "12.5", while "Reference Coord" has five decimals.
    const qxplatform::IniFile file(path());
    EXPECT_EQ(file.readString("Reference Point", "x", ""), "0");
    EXPECT_EQ(file.readString("Reference Point", "y", ""), "12.5");
    EXPECT_EQ(file.readString("Reference Point", "z", ""), "-0.25");
    EXPECT_EQ(file.readString("Axis 1", "Machine Coord", ""), "100");
    EXPECT_EQ(file.readString("Axis 2", "Machine Coord", ""), "-200");
    EXPECT_EQ(file.readString("Axis 4", "Machine Coord", ""), "4");
    EXPECT_EQ(file.readString("Axis 1", "Reference Coord", ""), "12.50000");
    EXPECT_EQ(file.readString("Axis 2", "Reference Coord", ""), "3.00000");
    EXPECT_FALSE(file.valueExists("Axis 3", "Reference Coord"));
    EXPECT_EQ(file.readString("Tool Length Compensate", "Current Number", ""), "2");
    EXPECT_EQ(file.readString("Axis 1", "Kp", ""), "30");
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // comment is still the first line.
    EXPECT_EQ(dir.read("XYTable.ini").rfind("; table of machine 2\r\n", 0), 0u);
}

// Five decimals are kept even when they are zeros, and further digits are rounded: -7.123456 ends
// in 46. A value that rounds to zero loses its sign, where plain printf formatting would give
// "-0.00000".
TEST_F(XYTableSettings, ReferenceCoordHasExactlyFiveDecimals) {
    EXPECT_EQ(formatReferenceCoord(12.5), "12.50000");
    EXPECT_EQ(formatReferenceCoord(3.0), "3.00000");
    EXPECT_EQ(formatReferenceCoord(-0.000001), "0.00000");
    EXPECT_EQ(formatReferenceCoord(-7.123456), "-7.12346");
}

} // namespace
