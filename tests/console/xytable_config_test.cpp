/*
 * Writes small XYTable.ini files into a temporary settings directory, loads them into a session's
 * table configuration and compares the fields with literal values. The fixture ties this together:
 * the session's IniDir points at that directory, writeTable puts the file there, and loaded reads
 * it and returns the session's own record. Recorded message boxes let a test tell a quiet fallback
 * to a default from one that warns. The last three tests run the starter-file writer with the file
 * missing, with a file already there and with its directory missing.
 */
#include "session.h"
#include "xytable_config.h"

#include "dialog_recorder.h"
#include "support/temp_dir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kelmor;

// Compared as a whole with the recorded box, so a change to the loader's wording has to be made
// here too.
const char* const kCardTypeWarning = "The cardtype setting in XYTable.ini is invalid, now the "
                                     "cardtype is set to default value QX820-RA";

// A session whose settings directory is a fresh temporary directory.
class XYTableConfigTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so both records and home exist here although
    // they are declared further down.
    XYTableConfigTest() { records->IniDir = QString::fromStdString(home.path() + "/"); }

    void writeTable(const std::string& text) { home.write("XYTable.ini", text); }
    // Returns a reference to the session's record, not a copy: the next load changes what an
    // earlier reference shows, so check one load before starting another.
    const TXYTableConfig& loaded() {
        LoadXYTableConfig(records.get());
        return records->XYTableConfig;
    }

    ScopedSession records;
    qxtest::TempDir home;
    test::DialogRecorder dialogs;
};

void expectDefaults(const TXYTableConfig& config) {
    EXPECT_EQ(config.LimitSense, 0);
    EXPECT_EQ(config.EncoderSense, 0);
    EXPECT_EQ(config.ServoCycle, 200.0);
    EXPECT_EQ(config.CardType, 1);
    EXPECT_EQ(config.Address, 768);
    EXPECT_EQ(config.Irq, 0);
    EXPECT_EQ(config.RapidSpeed, 2000.0);
    EXPECT_EQ(config.CutSpeed, 1000.0);
    EXPECT_EQ(config.MapA, 50.0);
    EXPECT_EQ(config.MapB, 50.0);
    EXPECT_EQ(config.MapC, 50.0);
    EXPECT_EQ(config.MapD, 50.0);
    EXPECT_EQ(config.TableAxes, 2);
    // Axes are numbered from 1, so the loop includes kXYTableAxisCount itself.
    for (int n = 1; n <= kXYTableAxisCount; ++n) {
        SCOPED_TRACE(n);
        const TXYTableAxisRec& axis = config.axis(n);
        EXPECT_EQ(axis.Kp, 20);
        EXPECT_EQ(axis.Ki, 0);
        EXPECT_EQ(axis.Kd, 0);
        EXPECT_EQ(axis.Kaff, 0);
        EXPECT_EQ(axis.Kvff, 0);
        EXPECT_EQ(axis.ILmt, 32767);
        EXPECT_EQ(axis.MtrLmt, 32767);
        EXPECT_EQ(axis.MtrBias, 0);
        EXPECT_EQ(axis.PosErr, 32767);
        EXPECT_EQ(axis.AccLmt, 0.08);
        EXPECT_EQ(axis.Equivalent, 0.0);
    }
}

TEST_F(XYTableConfigTest, AMissingEmptyOrForeignFileGivesTheDefaultsQuietly) {
    // The absent case has to come first, because a file written by a later pass stays in the
    // directory. The cast gives the list a single element type, which a bare nullptr beside string
    // literals would not.
    for (const char* contents : {static_cast<const char*>(nullptr), "",
                                 "[Initial]\nMotion Acceleration=3\n[Map Axes]\nx=1\n"}) {
        SCOPED_TRACE(contents == nullptr ? "(absent)" : contents);
        if (contents != nullptr) {
            writeTable(contents);
        }
        records->XYTableConfig.MapA = 7.0; // loading replaces what was there
        expectDefaults(loaded());
        EXPECT_TRUE(dialogs.boxes.empty());
    }
}

TEST_F(XYTableConfigTest, EveryKeyIsReadFromItsSection) {
    // The lower-case "encoder sense" must still give 12, so key names match whatever their case.
    writeTable("[Initial]\nLimit Sense=3\nencoder sense=12\nCard Type=2\nAddress=800\nIrq=5\n"
               "[Default Parameters]\nRapid Speed=3000\nCut Speed=600.5\nServo Cycle=162.5\n"
               "[XYZorXY]\nTableAxes=3\n"
               "[Axis 1]\nMap_a=100\nMap_b=9\nKp=30\nKi=1\nKd=40\nIntegral Limit=1000\n"
               "Speed Feedforward=2\nAcceleration Feedforward=3\nMotor Limit=20000\n"
               "Motor Bias=-12\nPosition Error Limit=500\nAcceleration Limit=0.5\n"
               "Equivalent=0.01\n"
               "[Axis 2]\nMap_b=200\n[Axis 3]\nMap_c=300\n[Axis 4]\nMap_d=400\nKp=7\n");
    const TXYTableConfig& config = loaded();
    EXPECT_EQ(config.LimitSense, 3);
    EXPECT_EQ(config.EncoderSense, 12);
    EXPECT_EQ(config.CardType, 2);
    EXPECT_EQ(config.Address, 800);
    EXPECT_EQ(config.Irq, 5);
    EXPECT_EQ(config.RapidSpeed, 3000.0);
    EXPECT_EQ(config.CutSpeed, 600.5);
    EXPECT_EQ(config.ServoCycle, 162.5);
    EXPECT_EQ(config.TableAxes, 3);
    // Only the diagonal coefficients: Map_b of "Axis 1" is not Y's.
    EXPECT_EQ(config.MapA, 100.0);
    EXPECT_EQ(config.MapB, 200.0);
    EXPECT_EQ(config.MapC, 300.0);
    EXPECT_EQ(config.MapD, 400.0);
    const TXYTableAxisRec& first = config.axis(1);
    EXPECT_EQ(first.Kp, 30);
    EXPECT_EQ(first.Ki, 1);
    EXPECT_EQ(first.Kd, 40);
    EXPECT_EQ(first.ILmt, 1000);
    // Speed and acceleration feedforward get different values, 2 and 3, so that swapping the two
    // fields would show.
    EXPECT_EQ(first.Kvff, 2);
    EXPECT_EQ(first.Kaff, 3);
    EXPECT_EQ(first.MtrLmt, 20000);
    EXPECT_EQ(first.MtrBias, -12);
    EXPECT_EQ(first.PosErr, 500);
    EXPECT_EQ(first.AccLmt, 0.5);
    EXPECT_EQ(first.Equivalent, 0.01);
    EXPECT_EQ(config.axis(4).Kp, 7);
    // Axis 2 has a section but no Kp, so it keeps the default 20 and takes nothing from its
    // neighbours.
    EXPECT_EQ(config.axis(2).Kp, 20);
}

// Bad values go two ways: text that does not convert gives the key's default, while an integer too
// wide for its field silently loses its high bits, as Kp does with 65557 - 65536 = 21.
TEST_F(XYTableConfigTest, ValuesThatDoNotConvertOrFitAreReadAsTheFileRulesSay) {
    writeTable("[Initial]\nLimit Sense=258\nEncoder Sense=abc\n"
               "[Default Parameters]\nServo Cycle=fast\nRapid Speed=1e3\n"
               "[XYZorXY]\nTableAxes=4\n"
               "[Axis 1]\nKp=65557\nKi=2.5\nIntegral Limit=12x\nAcceleration Limit=\n");
    const TXYTableConfig& config = loaded();
    EXPECT_EQ(config.LimitSense, 2);   // the low byte of 258
    EXPECT_EQ(config.EncoderSense, 0); // not a number
    EXPECT_EQ(config.ServoCycle, 200.0);
    // A real value may be written with an exponent.
    EXPECT_EQ(config.RapidSpeed, 1000.0);
    EXPECT_EQ(config.TableAxes, 2);   // neither 2 nor 3
    EXPECT_EQ(config.axis(1).Kp, 21); // the low 16 bits of 65557
    EXPECT_EQ(config.axis(1).Ki, 0);  // a fraction is no integer
    // Trailing text rejects the whole value: "12x" is not read as 12.
    EXPECT_EQ(config.axis(1).ILmt, 32767);
    // A key with nothing after the equals sign counts as not converting, so the default stands.
    EXPECT_EQ(config.axis(1).AccLmt, 0.08);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(XYTableConfigTest, CardTypesOneToFourLoadAndAnyOtherWarnsAndBecomesOne) {
    struct Case {
        const char* value;
        int expected;
        bool warns;
    };
    // 257 must warn although its low byte is 1: the range is checked on the full number, not on a
    // narrowed one as Limit Sense would suggest.
    const Case cases[] = {
        {"1", 1, false}, {"2", 2, false},  {"3", 3, false}, {"4", 4, false},  {"0", 1, true},
        {"5", 1, true},  {"257", 1, true}, {"-1", 1, true}, {"RB", 1, false}, // not a number: the
                                                                              // default, no warning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // All cases share one fixture, so boxes left from an earlier case would spoil the count
        // below.
        dialogs.boxes.clear();
        writeTable(std::string("[Initial]\nCard Type=") + c.value + "\nAddress=900\n");
        const TXYTableConfig& config = loaded();
        EXPECT_EQ(config.CardType, c.expected);
        EXPECT_EQ(config.Address, 900); // loading goes on after the warning
        // An assertion rather than an expectation, since boxes[0] is read next and must exist.
        ASSERT_EQ(dialogs.boxes.size(), c.warns ? 1U : 0U);
        if (c.warns) {
            EXPECT_EQ(dialogs.boxes[0].text, QString(kCardTypeWarning));
            EXPECT_EQ(dialogs.boxes[0].flags, qxplatform::kMbOk | qxplatform::kMbIconWarning);
        }
    }
}

} // namespace

namespace {

TEST_F(XYTableConfigTest, AMissingFileGetsTheStarterTableAndAnExistingOneIsLeftAlone) {
    ASSERT_TRUE(CreateStarterXYTableIni(records.get()));
    const TXYTableConfig& starter = loaded();
    EXPECT_EQ(starter.CardType, 1);
    EXPECT_EQ(starter.TableAxes, 2);
    // The loader falls back to 50 without a file, so 100 shows that the starter's own value was
    // read.
    EXPECT_EQ(starter.MapA, 100.0);
    EXPECT_EQ(starter.MapB, 100.0);
    EXPECT_EQ(starter.axis(1).PosErr, 32767);
    const std::string text = home.read("XYTable.ini");
    for (const char* key : {"[Map Axes]\r\nx=1\r\ny=2\r\nz=3", "Equivalent=0.01"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
    EXPECT_TRUE(dialogs.boxTexts().isEmpty());

    // A file with a map of its own stays as it is, however few sections and keys it holds.
    writeTable("[Map Axes]\r\nx=1\r\n[Initial]\r\nCard Type=2\r\n");
    // True also when the existing file is kept and nothing is added.
    ASSERT_TRUE(CreateStarterXYTableIni(records.get()));
    EXPECT_EQ(home.read("XYTable.ini"), "[Map Axes]\r\nx=1\r\n[Initial]\r\nCard Type=2\r\n");
}

TEST_F(XYTableConfigTest, AFileWithoutTheTablesMapGetsTheStarterSectionsAndKeepsItsOwn) {
    // What a host's failed start could leave: a reference point and nothing else.
    writeTable("[Reference Point]\r\nx=7\r\ny=0\r\nz=0\r\n[Initial]\r\nCard Type=2\r\n");
    ASSERT_TRUE(CreateStarterXYTableIni(records.get()));
    const std::string text = home.read("XYTable.ini");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // starts-with check.
    EXPECT_EQ(
        text.rfind("[Reference Point]\r\nx=7\r\ny=0\r\nz=0\r\n[Initial]\r\nCard Type=2\r\n", 0), 0u)
        << "the file's own sections stay first and as they were";
    for (const char* key : {"[Map Axes]\r\nx=1\r\ny=2\r\nz=3", "[Axis 1]\r\nEquivalent=0.01",
                            "[Default Parameters]\r\nRapid Speed=3000"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
    // A section the file already has is left out whole, not filled up key by key.
    EXPECT_EQ(text.find("Limit Sense"), std::string::npos) << "no key added to [Initial]";
    const TXYTableConfig& config = loaded();
    // The 2 comes from the file's own [Initial], while the 100 below comes from the added
    // sections, so both parts load together.
    EXPECT_EQ(config.CardType, 2);
    EXPECT_EQ(config.MapA, 100.0);
}

// The settings directory does not exist, so the writer must return false, and no file may be found
// at the path afterwards.
TEST_F(XYTableConfigTest, AStarterThatCannotBeWrittenSaysSoAndLeavesNoFile) {
    records->IniDir = QString::fromStdString(home.file("missing-directory") + "/");
    EXPECT_FALSE(CreateStarterXYTableIni(records.get()));
    EXPECT_FALSE(QFileInfo::exists(xyTableIniPath(records.get())));
}

} // namespace
