/*
 * Checks how calls to the card library are reported to the user and how typed numbers are checked.
 * A report routine takes a call's result, name and arguments, writes them as text to the status
 * panel, and then either records the line in the open document or shows an error box. The recorded
 * lines are also parsed again, since a document has to read back as the same calls. A fake main
 * window and a dialog recorder stand in for the user interface and collect the texts that the
 * tests compare.
 */
#include "call_reports.h"
#include "command_line_parser.h"
#include "command_numbers.h"
#include "command_table.h"
#include "number_entry.h"

#include "dialog_recorder.h"
#include "fake_main_window.h"
#include "qt_application.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace kelmor;
using qxplatform::kMbIconError;
using qxplatform::kMbOk;

// The entry tests create Qt widgets, which need an application object to exist.
class CallReportsTest : public ::testing::Test {
protected:
    CallReportsTest() { test::ensureQtApplication(); }

    test::FakeMainWindow window;
    test::DialogRecorder dialogs;
};

TEST_F(CallReportsTest, ASuccessfulCallIsShownAndRecorded) {
    // A result of zero means success. The panel text begins with the result, while the document
    // gets the bare call so that it can be read back as a command.
    ReportCallInt(0, "QX_SetKp", 10);
    EXPECT_EQ(window.panelTexts, QStringList{"0=QX_SetKp(10)"});
    EXPECT_EQ(window.document, QStringList{"QX_SetKp(10)"});
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CallReportsTest, AFailedCallShowsAnErrorBoxAndRecordsNothing) {
    // A nonzero result of either sign counts as a failure; the panel still shows the call, but the
    // document stays as it was.
    ReportCallInt(1, "QX_SetKp", 10);
    ReportCallFloat(-1, "QX_SetVel", 5);
    EXPECT_EQ(window.panelTexts, QStringList({"1=QX_SetKp(10)", "-1=QX_SetVel(5)"}));
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Command executing error 1=QX_SetKp(10)",
                                               "Command executing error -1=QX_SetVel(5)"}));
    EXPECT_EQ(dialogs.boxes.front().flags, kMbOk | kMbIconError);
    EXPECT_TRUE(window.document.isEmpty());
}

TEST_F(CallReportsTest, EveryRoutineWritesItsCallInTheWrittenNumberForms) {
    ReportCall(0, "QX_Update");
    ReportCallFloat(0, "QX_SetVel", 0.5);
    ReportCallFloat(0, "QX_SetVel", 0.00001);
    ReportCallFloat(0, "QX_SetVel", 1.0);
    ReportCallFloat2(0, "QX_LnXY", -1000, 2000.25);
    // Numbers are written with up to 15 significant digits and no trailing zeros. Very small and
    // very large ones take an exponent without padding, such as 1E-5 and 1E20.
    ReportCallFloat3(0, "QX_ArcXY", 1.0 / 3.0, 0, 90);
    ReportCallFloat4(0, "QX_MvXY", 1e20, -2.5e-7, 3, 4);
    ReportCallFloat5(0, "QX_MvXYZ", 1, 2, 3, 4, 5);
    ReportCallFloat6(0, "QX_MvXYZA", 1, 2, 3, 4, 5, 6);
    ReportCallIntFloat5(0, "QX_MapAxis", 2, 0, 1, 0, 0, -100);
    // The value a getter read goes to the panel alone; the recorded line has empty brackets,
    // because the value is a result and not an argument.
    ReportCallGet(0, "QX_GetCapt", 12345);
    EXPECT_EQ(
        window.document,
        QStringList({"QX_Update()", "QX_SetVel(0.5)", "QX_SetVel(1E-5)", "QX_SetVel(1)",
                     "QX_LnXY(-1000,2000.25)", "QX_ArcXY(0.333333333333333,0,90)",
                     "QX_MvXY(1E20,-2.5E-7,3,4)", "QX_MvXYZ(1,2,3,4,5)", "QX_MvXYZA(1,2,3,4,5,6)",
                     "QX_MapAxis(2,0,1,0,0,-100)", "QX_GetCapt()"}));
    EXPECT_EQ(window.panelTexts.last(), "0=QX_GetCapt():12345");
    EXPECT_EQ(window.panelTexts.first(), "0=QX_Update()");
}

TEST_F(CallReportsTest, RecordedLinesReadBackAsTheSameCall) {
    ReportCallIntFloat5(0, "QX_MapAxis", 3, 1.0 / 3.0, -5e-5, 1e300, 0.1, 123456.789);
    ReportCallFloat4(0, "QX_MvXY", -0.0001, 2.5, 1e-300, 7);
    // Written as a subtraction because 2147483648 does not fit in an int, so the lowest value
    // cannot be written directly as an int literal.
    ReportCallInt(0, "QX_SetPos", -2147483647 - 1);
    const std::vector<std::vector<double>> expected = {
        {3, 1.0 / 3.0, -5e-5, 1e300, 0.1, 123456.789},
        {-0.0001, 2.5, 1e-300, 7},
        {-2147483648.0},
    };
    // Stops the test here if a line is missing, since the loop indexes the document.
    ASSERT_EQ(window.document.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(window.document[i].toStdString());
        const ParsedCommandLine parsed = parseCommandLine(window.document[i].toStdString());
        const CommandEntry* row = findCommand(parsed.name);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(parsed.argumentCount, row->argumentKinds.size());
        for (std::size_t k = 0; k < parsed.argumentCount; ++k) {
            // The command table decides for each argument whether it is read as an integer or as a
            // real, as a replayed line would need.
            const double value =
                row->argumentKinds[k] == kIntegerArgument
                    ? static_cast<double>(convertCommandInteger(parsed.arguments[k]).value())
                    : convertCommandReal(parsed.arguments[k]).value();
            // The tolerance is relative, because 15 digits do not restore a value such as 1.0 /
            // 3.0 exactly and the values reach from 1e-300 to 1e300.
            EXPECT_NEAR(value, expected[i][k], std::abs(expected[i][k]) * 1e-14);
        }
    }
}

TEST_F(CallReportsTest, WithoutADocumentOnlyTheStatusBarChanges) {
    window.documentOpen = false;
    ReportCallInt(0, "QX_SetKp", 10);
    EXPECT_EQ(window.lastPanelText(), "0=QX_SetKp(10)");
    EXPECT_TRUE(window.document.isEmpty());
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(CallReportsTest, WithoutAMainWindowAReportGoesNowhere) {
    setMainWindowServices(nullptr);
    ReportCallInt(0, "QX_SetKp", 10);
    // The failed call still brings up its error box without a main window, so one box is expected
    // from the two reports.
    ReportCallInt(1, "QX_SetKp", 10);
    EXPECT_EQ(dialogs.boxes.size(), 1u);
    // Registers the fixture's window again, so the test leaves the services as it found them.
    setMainWindowServices(&window);
}

TEST_F(CallReportsTest, IntegerRangesIncludeTheirBounds) {
    EXPECT_TRUE(CheckIntRange(0, 32767, 0));
    EXPECT_TRUE(CheckIntRange(0, 32767, 32767));
    EXPECT_TRUE(dialogs.boxes.empty());
    // One below and one above the range; each refusal shows its own box naming both bounds.
    EXPECT_FALSE(CheckIntRange(0, 32767, -1));
    EXPECT_FALSE(CheckIntRange(0, 32767, 32768));
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Please input value between 0 and 32767",
                                               "Please input value between 0 and 32767"}));
    EXPECT_EQ(dialogs.boxes.front().flags, kMbOk);
}

TEST_F(CallReportsTest, RealRangesIncludeTheirBoundsAndRefuseNotANumber) {
    EXPECT_TRUE(CheckFloatRange(0.00001, 2.5, 2.5));
    EXPECT_TRUE(CheckFloatRange(0.00001, 2.5, 0.00001));
    EXPECT_FALSE(CheckFloatRange(0.00001, 2.5, 2.5000001));
    // Comparisons with NaN are false, so a check that merely asked whether the value is below or
    // above the bounds would let it through.
    EXPECT_FALSE(CheckFloatRange(0.00001, 2.5, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(dialogs.boxTexts(), QStringList({"Please input value between 1E-5 and 2.5",
                                               "Please input value between 1E-5 and 2.5"}));
}

TEST_F(CallReportsTest, NumberEntryConvertsOrComplainsAndKeepsTheValue) {
    QLineEdit edit;
    struct EntryCase {
        const char* text;
        bool integerAccepted;
        std::int32_t integer;
        bool realAccepted;
        double real;
    };
    // The two readers differ on some texts: $FF is 255 as an integer but no real, and 99999999999
    // is too large for 32 bits but a fine real. Blanks around a number are accepted.
    const EntryCase cases[] = {
        {"42", true, 42, true, 42.0},   {" -7 ", true, -7, true, -7.0},
        {"$FF", true, 255, false, 0},   {"2.5", false, 0, true, 2.5},
        {"1E-5", false, 0, true, 1e-5}, {"", false, 0, false, 0},
        {"abc", false, 0, false, 0},    {"99999999999", false, 0, true, 99999999999.0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        edit.setText(entry.text);
        dialogs.boxes.clear();
        // The -99 values are markers: a refused entry must leave the caller's variable as it was.
        std::int32_t integer = -99;
        double real = -99.0;
        EXPECT_EQ(ReadIntEdit(&edit, integer), entry.integerAccepted);
        EXPECT_EQ(integer, entry.integerAccepted ? entry.integer : -99);
        EXPECT_EQ(ReadFloatEdit(&edit, real), entry.realAccepted);
        EXPECT_EQ(real, entry.realAccepted ? entry.real : -99.0);
        // Each refusal shows one box, so 2.5 gives one complaint, from the integer reader, and an
        // empty field gives two.
        const int complaints = (entry.integerAccepted ? 0 : 1) + (entry.realAccepted ? 0 : 1);
        ASSERT_EQ(static_cast<int>(dialogs.boxes.size()), complaints);
        for (const auto& box : dialogs.boxes) {
            EXPECT_EQ(box.text, "Please input correct number");
            EXPECT_EQ(box.flags, kMbOk);
        }
    }
}

TEST_F(CallReportsTest, AFailedEntryGivesTheFieldTheFocus) {
    QWidget form;
    // The form owns both fields and deletes them with itself.
    auto* other = new QLineEdit(&form);
    auto* field = new QLineEdit(&form);
    form.show();
    form.activateWindow();
    // The focus starts on the other field, so finding it on the refused one shows that the failed
    // entry moved it.
    other->setFocus();
    field->setText("x");
    std::int32_t value = 0;
    EXPECT_FALSE(ReadIntEdit(field, value));
    EXPECT_EQ(form.focusWidget(), field);
}

} // namespace
