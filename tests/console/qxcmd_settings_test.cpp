/*
 * Checks how the settings in QXCmd.ini reach the shared session records and how the start options
 * are written back. The fixture points KELMOR_HOME at an empty temporary directory and resets the
 * records; a test then writes the file text it needs, calls LoadCmdIni() and compares session()
 * with the expected values. The saving tests load first, call SaveStartOptions() and compare the
 * file byte for byte or check that it was left alone. Recorded dialogs show which problems the
 * operator is told about and which pass quietly.
 */
#include "qxcmd_settings.h"
#include "session.h"

#include "dialog_recorder.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace kelmor;

const char* const kCardTypeWarning = "The cardtype setting in QXCmd.ini is invalid, now the "
                                     "cardtype is set to default value QX820-RA";

// The program directory pointed at a fresh temporary directory, and the records reset.
class QxCmdSettingsTest : public ::testing::Test {
protected:
    // The directory, the session and the dialog recorder are members and exist before this body
    // runs. The reset therefore works on this test's own records.
    QxCmdSettingsTest() {
        ::setenv("KELMOR_HOME", home.path().c_str(), 1);
        ResetParamTables();
    }
    ~QxCmdSettingsTest() override { ::unsetenv("KELMOR_HOME"); }

    void writeSettings(const std::string& text) { home.write("QXCmd.ini", text); }

    ScopedSession records;
    qxtest::TempDir home;
    test::DialogRecorder dialogs;
};

// Cards are counted from 0 and axes from 1. The interrupt mask is checked here with the card
// values because loading the file sets it, while ResetParamTables() leaves it alone.
void expectDefaultCards() {
    for (int card = 0; card < kCardCount; ++card) {
        SCOPED_TRACE(card);
        const TCardConfig& config = session().CardConfig[card];
        EXPECT_EQ(config.CardType, kCardTypeRA);
        EXPECT_EQ(config.SampleTime, 162.0);
        EXPECT_EQ(config.IntrTime, 1000);
        EXPECT_EQ(config.Address, 768);
        EXPECT_EQ(config.Irq, 0);
        EXPECT_EQ(config.LimitSense, 0);
        EXPECT_EQ(config.EncoderSense, 0);
        for (int axis = 1; axis <= kAxesPerCard; ++axis) {
            EXPECT_EQ(session().axisParams(card, axis).IntrMask, 0);
        }
    }
}

// Takes samples from different axes instead of every field, so a default that is missing for one
// axis number can show up.
void expectDefaultMachine() {
    const TMachineParams& machine = session().MachineParams;
    EXPECT_EQ(machine.K1, 100.0);
    EXPECT_EQ(machine.K4, 100.0);
    EXPECT_EQ(machine.VelocityLimit2, 100.0);
    EXPECT_EQ(machine.AccelerationLimit3, 2000.0);
    EXPECT_EQ(machine.TravelLimit4, 200.0);
    EXPECT_EQ(machine.ManualVel, 20.0);
    EXPECT_EQ(machine.ManualAcc, 200.0);
    EXPECT_EQ(machine.PIDTuningTestCycleTimeLimit, 5.0);
    EXPECT_EQ(machine.PIDTuningTestCycleTimeMin, 0.02);
    EXPECT_TRUE(machine.AxisInUse1 && machine.AxisInUse2 && machine.AxisInUse3 &&
                machine.AxisInUse4);
}

TEST_F(QxCmdSettingsTest, AnAbsentOrEmptyFileGivesTheDefaultsQuietly) {
    // The first pass runs with no file at all and the second with an empty one; both must give the
    // same values and no dialog.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present);
        if (present) {
            writeSettings("");
        }
        LoadCmdIni();
        expectDefaultCards();
        expectDefaultMachine();
        EXPECT_EQ(session().DlgStart, 0);
        EXPECT_EQ(session().NewDocument, 0);
        EXPECT_EQ(session().CompilerSelect, kCommandFileCompiler);
        EXPECT_EQ(session().CompilerSelectAtStart, kCommandFileCompiler);
        // The directory ends with a slash, since the file's path is made by simply appending the
        // name to it.
        EXPECT_EQ(session().IniDir, QString::fromStdString(home.path()) + '/');
        EXPECT_TRUE(dialogs.boxes.empty());
    }
    // The one entry is the empty file that the second pass wrote itself, so loading did not create
    // or add anything.
    EXPECT_EQ(home.entries(), std::vector<std::string>{"QXCmd.ini"}); // nothing written
}

TEST_F(QxCmdSettingsTest, ValuesAreReadInTheInterpretersForms) {
    // Hexadecimal numbers may start with $, 0x or x, so x300 is 768. The section is written
    // [card3] and is still found for card 3, so its case does not matter.
    writeSettings("[START OPTION]\nDlgStart=2\nNewDocument=1\nCompiler select=2\n"
                  "[card3]\nLimitSense=$1F0\nEncoderSense=0x0F\nIntrTime=-5\nSampleTime=1.5E2\n"
                  "CardType=4\nAddress=x300\nIrq=7\nAxis2IntrMask=$FFFF\n"
                  "[User Machine Parameters]\nK2=250.5\nManualVel=12\nAxisInUse2=0\n"
                  "AxisInUse3=-4\n");
    LoadCmdIni();
    EXPECT_EQ(session().DlgStart, 2);
    EXPECT_EQ(session().NewDocument, 1);
    EXPECT_EQ(session().CompilerSelect, kGCodeCompiler);
    EXPECT_EQ(session().CompilerSelectAtStart, kGCodeCompiler);
    const TCardConfig& card3 = session().CardConfig[3];
    // $1F0 is 496 and does not fit in 8 bits; 496 - 256 leaves 240, which is 0xF0.
    EXPECT_EQ(card3.LimitSense, 0xF0); // low 8 bits
    EXPECT_EQ(card3.EncoderSense, 0x0F);
    EXPECT_EQ(card3.IntrTime, -5);
    EXPECT_EQ(card3.SampleTime, 150.0);
    EXPECT_EQ(card3.CardType, kCardTypeRD);
    EXPECT_EQ(card3.Address, 0x300);
    EXPECT_EQ(card3.Irq, 7);
    EXPECT_EQ(session().axisParams(3, 2).IntrMask, 0xFFFF);
    // Axis2IntrMask reaches axis 2 only; an axis without a key of its own gets 0.
    EXPECT_EQ(session().axisParams(3, 1).IntrMask, 0);
    EXPECT_EQ(session().MachineParams.K2, 250.5);
    EXPECT_EQ(session().MachineParams.ManualVel, 12.0);
    EXPECT_FALSE(session().MachineParams.AxisInUse2);
    // Any number other than 0 counts as in use, even -4. Axis 4 has no key in the file and keeps
    // its default of true.
    EXPECT_TRUE(session().MachineParams.AxisInUse3);
    EXPECT_TRUE(session().MachineParams.AxisInUse4);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(QxCmdSettingsTest, GarbageValuesTakeTheirDefaults) {
    // Each value fails in its own way: 99999999999 and 0x123456789 do not fit in 32 bits, $ has no
    // digits after it, 1.5 and 1e3 are not plain integers, and 1e999 is too large for a double.
    // The header [CARD1 lacks its bracket, so the CardType=3 below it does not reach card 1.
    writeSettings("\x01\xff garbage line\n[START OPTION]\nDlgStart=two\nCompiler select=1.5\n"
                  "[CARD0]\nIntrTime=99999999999\nSampleTime=nan\nAddress=$\nIrq=0x123456789\n"
                  "LimitSense=\nCardType=1e3\n"
                  "[User Machine Parameters]\nK1=1e999\nTravelLimit1=inf\nAxisInUse1=yes\n"
                  "[CARD1\nCardType=3\n");
    LoadCmdIni();
    EXPECT_EQ(session().DlgStart, 0);
    EXPECT_EQ(session().CompilerSelect, kCommandFileCompiler);
    expectDefaultCards();
    expectDefaultMachine();
    // A card type that cannot be read as a number takes its default without a word; the warning in
    // the next test is for numbers that are read but name no card type.
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(QxCmdSettingsTest, AnInvalidCardTypeWarnsOncePerCardAndBecomesTheServoCard) {
    writeSettings("[CARD3]\nCardType=0\n[CARD5]\nCardType=5\nSampleTime=200\n"
                  "[CARD7]\nCardType=258\n");
    LoadCmdIni();
    // Cards 3 and 5 cause one warning each. Card 7 causes none, because 258 is 256 + 2 and the 2
    // that is left is a valid type.
    EXPECT_EQ(dialogs.boxTexts(), QStringList({kCardTypeWarning, kCardTypeWarning}));
    EXPECT_EQ(dialogs.boxes.front().flags, qxplatform::kMbOk | qxplatform::kMbIconWarning);
    EXPECT_EQ(session().CardConfig[3].CardType, kCardTypeRA);
    EXPECT_EQ(session().CardConfig[5].CardType, kCardTypeRA);
    EXPECT_EQ(session().CardConfig[5].SampleTime, 200.0);     // reading went on with the same card
    EXPECT_EQ(session().CardConfig[7].CardType, kCardTypeRB); // low 8 bits of 258
}

TEST_F(QxCmdSettingsTest, ReloadingWarnsAgainAndResetsTheInterruptAndAutoStopFlags) {
    // Loading corrects the type in the records but not in the file, so the 9 is still there for
    // the second load and warns again. That makes two boxes in the end.
    writeSettings("[CARD2]\nCardType=9\n");
    LoadCmdIni();
    // These values differ from the defaults, so the checks at the end prove that the flags were
    // really set back.
    session().CardConfig[4].TimerIntr = 1;
    session().CardConfig[4].CrdAutoStop = 0;
    session().CurrentCardNo = 6;
    session().axisParams(1, 2).Kp = 55;
    session().axisParams(1, 2).IntrMask = 0x44;
    session().axisParams(1, 2).PulseTime = 30;
    ResetParamTables();
    EXPECT_EQ(session().CurrentCardNo, 0);
    EXPECT_EQ(session().axisParams(1, 2).Kp, 0.0);
    EXPECT_EQ(session().axisParams(1, 2).IntrMask, 0x44); // left for the file to set
    EXPECT_EQ(session().axisParams(1, 2).PulseTime, 30);
    LoadCmdIni();
    EXPECT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(session().CardConfig[4].TimerIntr, 0);
    EXPECT_EQ(session().CardConfig[4].CrdAutoStop, 1);
    // The file has no mask for this axis, so the second load replaces the 0x44 that the reset had
    // kept.
    EXPECT_EQ(session().axisParams(1, 2).IntrMask, 0);
}

TEST_F(QxCmdSettingsTest, ResetParamTablesSetsTheFlagsAndAxisDefaults) {
    // Every field checked for its default is free to hold an old value; these are given a
    // different one first, so their checks cannot pass by chance.
    session().ActiveControlWindow = 0;
    session().StatusShowsAxisPage = false;
    session().IoFormVisible = true;
    session().CardConfig[9].CurrentAxis = 3;
    session().axisParams(15, 4).LoopClosedFlag = 0;
    session().axisParams(15, 4).PrflMode = kProfileG;
    ResetParamTables();
    EXPECT_EQ(session().ActiveControlWindow, kAxisControlWindow);
    EXPECT_TRUE(session().StatusShowsAxisPage);
    EXPECT_FALSE(session().IoFormVisible);
    EXPECT_EQ(session().CardConfig[9].CurrentAxis, 1);
    const TAxisParamRec& axis = session().axisParams(15, 4);
    EXPECT_EQ(axis.LoopClosedFlag, 1);
    EXPECT_EQ(axis.PrflMode, kProfileT);
    EXPECT_EQ(axis.ILmt, 32767);
    EXPECT_EQ(axis.AccLmt, 16384.0);
    EXPECT_EQ(axis.MasterAxis, 1);
    EXPECT_EQ(axis.PulseMode, 1);
}

TEST_F(QxCmdSettingsTest, SavingKeepsTheRestOfTheFile) {
    const std::string original = "; operator notes\r\n[CARD0]\r\nCardType=2\r\n"
                                 "[START OPTION]\r\nDlgStart=0\r\nExtra=keep me\r\n";
    writeSettings(original);
    LoadCmdIni();
    // The compiler choice is saved from the session, while the start window and the new-document
    // option are passed as arguments.
    session().CompilerSelect = kGCodeCompiler;
    ASSERT_TRUE(SaveStartOptions(kIoControlWindow, true));
    // DlgStart is changed in its place, and the two keys the section lacked are added at its end.
    // The note, the other section and the unknown key Extra stay as they were, and the line ends
    // remain CR LF.
    EXPECT_EQ(home.read("QXCmd.ini"), "; operator notes\r\n[CARD0]\r\nCardType=2\r\n"
                                      "[START OPTION]\r\nDlgStart=3\r\nExtra=keep me\r\n"
                                      "NewDocument=1\r\nCompiler select=2\r\n");
    EXPECT_EQ(session().NewDocument, 1);
    EXPECT_EQ(session().IniPath, session().IniDir + "QXCmd.ini");
    // Resets and loads once more, so the values below show that the saved file can be read back.
    // The compiler at start is G-code only now, as the first load found no such key.
    ResetParamTables();
    LoadCmdIni();
    EXPECT_EQ(session().DlgStart, kIoControlWindow);
    EXPECT_EQ(session().CompilerSelectAtStart, kGCodeCompiler);
    EXPECT_EQ(session().CardConfig[0].CardType, kCardTypeRB);
}

TEST_F(QxCmdSettingsTest, SavingCreatesAMissingFile) {
    // Loading without a file puts the default compiler into the session, which the save then
    // writes as 1.
    LoadCmdIni();
    ASSERT_TRUE(SaveStartOptions(kNoControlWindow, false));
    EXPECT_EQ(home.read("QXCmd.ini"),
              "[START OPTION]\r\nDlgStart=0\r\nNewDocument=0\r\nCompiler select=1\r\n");
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(QxCmdSettingsTest, AFailedSaveSaysSoAndLeavesNoHalfFile) {
    LoadCmdIni();
    // A directory where the file should be: nothing can replace it.
    std::filesystem::create_directory(home.file("QXCmd.ini"));
    EXPECT_FALSE(SaveStartOptions(kAxisControlWindow, true));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // A failed save is shown with the error icon, unlike the invalid card type, which is only a
    // warning.
    EXPECT_EQ(dialogs.boxes.front().flags, qxplatform::kMbOk | qxplatform::kMbIconError);
    EXPECT_TRUE(std::filesystem::is_directory(home.file("QXCmd.ini")));
    EXPECT_EQ(home.entries(), std::vector<std::string>{"QXCmd.ini"}); // no temporary left
}

TEST_F(QxCmdSettingsTest, AReadOnlyFileIsRefusedAndStaysReadOnly) {
    const std::string original = "[START OPTION]\r\nDlgStart=1\r\nNewDocument=0\r\n";
    writeSettings(original);
    // The save has to respect this mode itself: on POSIX systems, renaming a new file over an old
    // one needs write permission for the directory, not for the old file.
    ASSERT_EQ(::chmod(home.file("QXCmd.ini").c_str(), 0444), 0);
    LoadCmdIni();
    EXPECT_FALSE(SaveStartOptions(kIoControlWindow, true));
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(home.read("QXCmd.ini"), original);
    struct stat status {};
    ASSERT_EQ(::stat(home.file("QXCmd.ini").c_str(), &status), 0);
    // st_mode also holds the file type, so the mask keeps just the permission bits. A save that
    // replaced the file with a new one could have changed them.
    EXPECT_EQ(status.st_mode & 07777, 0444u);
    EXPECT_EQ(home.entries(), std::vector<std::string>{"QXCmd.ini"});
}

} // namespace
