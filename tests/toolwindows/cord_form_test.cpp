// The coordinate window against the simulated card: axes mapped from the window, lines and
// arcs of every mode ending where they should, a segment list built, ended and started, the
// list states the window shows (refused calls included), and the edge cases of its fields.
#include "cord_form.h"
#include "session.h"

#include "dialog_recorder.h"
#include "fake_main_window.h"
#include "platform/card_protocol.h"
#include "qt_application.h"
#include "support/coordinated_fixture.h"
#include "tool_window_host_stub.h"
#include "window_driver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

namespace kelmor::test {
namespace {

// Long enough for every motion of these tests to end on the card.
constexpr std::int64_t kMotionOver = 1'000'000;

class CordFormTest : public qxtest::CoordinatedTest {
protected:
    CordFormTest() {
        ensureQtApplication();
        // A pulse card: an axis stands exactly where its coordinate sends it.
        cardsim::SimSettings settings = cardsim::defaultSimSettings();
        settings[0].cardType = 2;
        configureCards(settings);
        EXPECT_EQ(QX_Open(), crOk);
        // Closes a list an earlier test may have left open in the card library.
        EXPECT_EQ(QX_EndList(), crOk);
        for (std::uint16_t axis = 1; axis <= 4; ++axis) {
            EXPECT_EQ(QX_Axis(axis), crOk);
            EXPECT_EQ(QX_AxisOn(), crOk);
        }
        form = std::make_unique<TCordForm>(
            ToolWindowContext{ToolWindow::Crd, records.get(), host, nullptr});
        form->show();
        log().clear();
    }
    ~CordFormTest() override { form.reset(); }

    QLineEdit* edit(const char* name) const { return form->findChild<QLineEdit*>(name); }
    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(name); }
    QRadioButton* radio(const char* name) const { return form->findChild<QRadioButton*>(name); }
    void set(const char* name, const QString& text) { edit(name)->setText(text); }
    void click(const char* name) { button(name)->click(); }

    // Maps axis n onto coordinate n from the window's presets.
    void mapEveryAxisOnItsCoordinate() {
        for (const char* axis : {"Rb_Axis2", "Rb_Axis3", "Rb_Axis4", "Rb_Axis1"}) {
            radio(axis)->click();
            click("Bt_MapAxis");
        }
        typeAndLeave(edit("Ed_MixedVel"), "0.5");
        typeAndLeave(edit("Ed_MixedAcc"), "0.05");
    }
    std::int32_t axisPosition(std::uint16_t axis) {
        EXPECT_EQ(QX_Axis(axis), crOk);
        std::int32_t position = 0;
        EXPECT_EQ(QX_GetAtlPos(&position), crOk);
        return position;
    }
    void expectAt(const std::array<double, 4>& expected) {
        const std::array<double, 4> point = profilePoint();
        for (std::size_t axis = 0; axis < 4; ++axis) {
            EXPECT_NEAR(point[axis], expected[axis], 1e-5) << "coordinate " << axis;
            EXPECT_EQ(axisPosition(static_cast<std::uint16_t>(axis + 1)),
                      std::lround(expected[axis]))
                << "axis " << axis + 1;
        }
    }
    QString stateCaption() const { return form->findChild<QGroupBox*>("GB_InterpState")->title(); }

    ScopedSession records;
    FakeMainWindow window;
    DialogRecorder dialogs;
    ToolWindowHostStub host;
    std::unique_ptr<TCordForm> form;
};

TEST_F(CordFormTest, AMappedAxisRunsALineAndAnArcInEachPlaneToItsEnd) {
    mapEveryAxisOnItsCoordinate();
    EXPECT_EQ(window.document.mid(0, 4),
              (QStringList{"QX_MapAxis(2,0,1,0,0,0)", "QX_MapAxis(3,0,0,1,0,0)",
                           "QX_MapAxis(4,0,0,0,1,0)", "QX_MapAxis(1,1,0,0,0,0)"}));
    struct Segment {
        int mode;
        std::vector<std::pair<const char*, const char*>> fields;
        int direction; // index of the direction box
        const char* recorded;
        std::array<double, 4> end;
    };
    const Segment segments[] = {
        {0, {{"Ed_Xe", "10"}, {"Ed_Ye", "0"}}, 0, "QX_LnXY(10,0)", {10, 0, 0, 0}},
        {1, {{"Ed_Ye", "10"}, {"Ed_Ze", "10"}}, 0, "QX_LnXYZ(10,10,10)", {10, 10, 10, 0}},
        {2, {{"Ed_Xe", "0"}, {"Ed_Ae", "5"}}, 0, "QX_LnXYZA(0,10,10,5)", {0, 10, 10, 5}},
        // A quarter circle about the origin from (0, 10).
        {3,
         {{"Ed_Xc", "0"}, {"Ed_Yc", "0"}, {"Ed_Angle", "90"}},
         0,
         "QX_ArcXY(0,0,90)",
         {-10, 0, 10, 5}},
        // Half a circle in YZ from (y 0, z 10) about (y 0, z 5): the Y centre is sent first.
        {4,
         {{"Ed_Yc", "0"}, {"Ed_Zc", "5"}, {"Ed_Angle", "180"}},
         0,
         "QX_ArcYZ(0,5,180)",
         {-10, 0, 0, 5}},
        // Half a circle in ZX from (z 0, x -10) about (z 0, x -5): the Z centre first.
        {5,
         {{"Ed_Zc", "0"}, {"Ed_Xc", "-5"}, {"Ed_Angle", "180"}},
         0,
         "QX_ArcZX(0,-5,180)",
         {0, 0, 0, 5}},
        {6,
         {{"Ed_Xe", "10"}, {"Ed_Ye", "0"}, {"Ed_R", "10"}},
         0,
         "QX_ArcXYP(10,0,10,1)",
         {10, 0, 0, 5}},
        {7, {{"Ed_Ye", "10"}, {"Ed_Ze", "10"}}, 0, "QX_ArcYZP(10,10,10,1)", {10, 10, 10, 5}},
        // Direction -1: recorded as -1; the Z end is the call's first argument.
        {8, {{"Ed_Xe", "0"}, {"Ed_Ze", "20"}}, 1, "QX_ArcZXP(20,0,10,-1)", {0, 10, 20, 5}},
    };
    for (const Segment& segment : segments) {
        SCOPED_TRACE(segment.recorded);
        radio(QStringLiteral("Rb_InterpMode%1").arg(segment.mode).toLatin1().constData())->click();
        for (const auto& [field, text] : segment.fields) {
            set(field, text);
        }
        form->findChild<QComboBox*>("Ed_ArcDir")->setCurrentIndex(segment.direction);
        click("Bt_ImdInterpStrt");
        EXPECT_EQ(window.document.last(), segment.recorded);
        EXPECT_EQ(window.lastPanelText(), QString("0=") + segment.recorded);
        clock().advance(kMotionOver);
        EXPECT_NE(status() & CrdAllDone, 0);
        expectAt(segment.end);
    }
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxTexts().join("|").toStdString();
}

TEST_F(CordFormTest, AListBuiltEndedAndStartedRunsToItsEnd) {
    mapEveryAxisOnItsCoordinate();
    EXPECT_EQ(stateCaption(), "Immediate Interpolation");
    click("Bt_StrtList");
    EXPECT_EQ(form->listState(), CrdListState::Pending);
    EXPECT_EQ(button("Bt_ImdInterpStrt")->text(), "Interp Cfm");
    EXPECT_EQ(stateCaption(), "Buffered interpolation");
    EXPECT_FALSE(button("Bt_ImdInterpStrt")->isEnabled());
    EXPECT_FALSE(edit("Ed_Xe")->isEnabled());
    EXPECT_TRUE(edit("Ed_StrtY")->isEnabled());
    EXPECT_FALSE(edit("Ed_StrtZ")->isEnabled());
    // A segment may still run: both stops stay at hand.
    EXPECT_TRUE(button("Bt_StpMtn")->isEnabled());
    EXPECT_TRUE(button("Bt_EStpMtn")->isEnabled());

    set("Ed_MixedVel", "1");
    set("Ed_MixedAcc", "0.1");
    set("Ed_StrtX", "5");
    set("Ed_StrtY", "5");
    click("Bt_MvXYZA");
    EXPECT_EQ(window.document.last(), "QX_MvXY(5,5,1,0.1)");
    EXPECT_EQ(form->listState(), CrdListState::Building);
    EXPECT_TRUE(edit("Ed_Xe")->isEnabled());
    EXPECT_FALSE(edit("Ed_Ze")->isEnabled());

    set("Ed_Xe", "25");
    set("Ed_Ye", "5");
    click("Bt_ImdInterpStrt");
    radio("Rb_InterpMode3")->click();
    set("Ed_Xc", "25");
    set("Ed_Yc", "15");
    set("Ed_Angle", "180");
    click("Bt_ImdInterpStrt");
    EXPECT_EQ(window.document.mid(window.document.size() - 2),
              (QStringList{"QX_LnXY(25,5)", "QX_ArcXY(25,15,180)"}));
    // Buffered: nothing has moved yet.
    clock().advance(kMotionOver);
    expectAt({0, 0, 0, 0});

    click("Bt_EndList");
    EXPECT_EQ(form->listState(), CrdListState::Ended);
    EXPECT_EQ(button("Bt_ImdInterpStrt")->text(), "Start interp");
    EXPECT_EQ(stateCaption(), "Immediate interpolation");
    EXPECT_FALSE(button("Bt_EndList")->isEnabled());
    EXPECT_FALSE(button("Bt_MvXYZA")->isEnabled());
    click("Bt_StrtMtn");
    EXPECT_EQ(window.document.last(), "QX_StrtMtn()");
    clock().advance(kMotionOver);
    // Half a circle from (25, 5) about (25, 15) ends at (25, 25).
    expectAt({25, 25, 0, 0});
    EXPECT_TRUE(dialogs.boxes.empty()) << dialogs.boxTexts().join("|").toStdString();
}

TEST_F(CordFormTest, RefusedListCallsLeaveTheWindowInItsState) {
    mapEveryAxisOnItsCoordinate();
    card().faults().refusedCodes = {qxprotocol::coord::kOpenList, qxprotocol::coord::kReopenList};
    click("Bt_StrtList");
    click("Bt_AddList");
    EXPECT_EQ(form->listState(), CrdListState::Immediate);
    EXPECT_EQ(button("Bt_ImdInterpStrt")->text(), "Start Interp");
    EXPECT_EQ(dialogs.boxTexts(), (QStringList{"Command executing error 1=QX_StrtList()",
                                               "Command executing error 1=QX_AddList()"}));
    // The next segment runs at once, as the window says.
    set("Ed_Xe", "3");
    set("Ed_Ye", "4");
    click("Bt_ImdInterpStrt");
    clock().advance(kMotionOver);
    expectAt({3, 4, 0, 0});

    // A move to the start point that the card library refuses ends the wait for it all the
    // same; the button stays at hand to send it again with a value put right.
    card().faults().refusedCodes.clear();
    click("Bt_StrtList");
    set("Ed_MixedVel", "0");
    click("Bt_MvXYZA");
    EXPECT_EQ(window.lastPanelText(), "4=QX_MvXY(0,0,0,0.05)");
    EXPECT_EQ(form->listState(), CrdListState::Building);
    EXPECT_TRUE(button("Bt_ImdInterpStrt")->isEnabled());
    EXPECT_TRUE(button("Bt_MvXYZA")->isEnabled());
    set("Ed_MixedVel", "1");
    click("Bt_MvXYZA");
    EXPECT_EQ(window.lastPanelText(), "0=QX_MvXY(0,0,1,0.05)");
    EXPECT_EQ(form->listState(), CrdListState::Building);
    // An accepted stop closes the card library's list: the window shows segments run at once.
    click("Bt_EStpMtn");
    EXPECT_EQ(form->listState(), CrdListState::Immediate);
    EXPECT_EQ(stateCaption(), "Immediate Interpolation");
}

TEST_F(CordFormTest, TheMapOffsetIsRecordedAsTheCardLibraryRoundedIt) {
    set("Ed_MapC", "2.6");
    click("Bt_MapAxis");
    EXPECT_EQ(window.document, QStringList{"QX_MapAxis(1,1,0,0,0,3)"});
    EXPECT_EQ(edit("Ed_MapC")->text(), "2.6");
    // A preset fills the fields and sends nothing.
    log().clear();
    radio("Rb_Axis3")->click();
    EXPECT_EQ(edit("Ed_MapZ")->text(), "1");
    EXPECT_EQ(edit("Ed_MapX")->text(), "0");
    EXPECT_EQ(edit("Ed_MapC")->text(), "0");
    EXPECT_TRUE(log().commands().empty());
}

TEST_F(CordFormTest, FieldsAreReadInTheModesOrderAndTheAngleIsTested) {
    // The YZ arc reads the Z centre first.
    radio("Rb_InterpMode4")->click();
    set("Ed_Yc", "y");
    set("Ed_Zc", "z");
    click("Bt_ImdInterpStrt");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Please input correct number"});
    EXPECT_EQ(form->focusWidget(), edit("Ed_Zc"));

    dialogs.boxes.clear();
    radio("Rb_InterpMode3")->click();
    set("Ed_Xc", "0");
    set("Ed_Yc", "10");
    set("Ed_Angle", "400");
    click("Bt_ImdInterpStrt");
    EXPECT_EQ(dialogs.boxTexts(), QStringList{"Please input value between -360 and 360"});
    EXPECT_TRUE(log().commands().empty());
    EXPECT_TRUE(window.document.isEmpty());
    // -360 passes the window; the card library decides (it takes only positive angles).
    dialogs.boxes.clear();
    set("Ed_Angle", "-360");
    click("Bt_ImdInterpStrt");
    EXPECT_EQ(window.lastPanelText(), "7=QX_ArcXY(0,10,-360)");
}

TEST_F(CordFormTest, ThePathFieldsSendNothingWhileTheStartPointIsPending) {
    click("Bt_StrtList");
    log().clear();
    typeAndLeave(edit("Ed_MixedVel"), "2");
    typeAndLeave(edit("Ed_MixedAcc"), "0.2");
    EXPECT_TRUE(log().commands().empty());
    set("Ed_MixedVel", "1");
    click("Bt_MvXYZA");
    log().clear();
    typeAndLeave(edit("Ed_MixedVel"), "2");
    EXPECT_GT(log().countCommands(qxprotocol::coord::kPathVelocity), 0u);
    EXPECT_EQ(window.document.last(), "QX_SetSynVel(2)");
}

TEST_F(CordFormTest, TheModesEnableTheFieldsTheyRead) {
    const std::vector<const char*> expected[] = {
        {"Ed_Xe", "Ed_Ye"},
        {"Ed_Xe", "Ed_Ye", "Ed_Ze"},
        {"Ed_Xe", "Ed_Ye", "Ed_Ze", "Ed_Ae"},
        {"Ed_Xc", "Ed_Yc", "Ed_Angle"},
        {"Ed_Yc", "Ed_Zc", "Ed_Angle"},
        {"Ed_Xc", "Ed_Zc", "Ed_Angle"},
        {"Ed_Xe", "Ed_Ye", "Ed_R", "Ed_ArcDir"},
        {"Ed_Ye", "Ed_Ze", "Ed_R", "Ed_ArcDir"},
        {"Ed_Xe", "Ed_Ze", "Ed_R", "Ed_ArcDir"},
    };
    const char* fields[] = {"Ed_Xe", "Ed_Ye", "Ed_Ze",    "Ed_Ae", "Ed_Xc",
                            "Ed_Yc", "Ed_Zc", "Ed_Angle", "Ed_R",  "Ed_ArcDir"};
    // "Line XY" is checked in the form: it comes last, after another mode was chosen.
    for (int step = 1; step <= TCordForm::kModes; ++step) {
        const int mode = step % TCordForm::kModes;
        SCOPED_TRACE(mode);
        radio(QStringLiteral("Rb_InterpMode%1").arg(mode).toLatin1().constData())->click();
        EXPECT_EQ(form->interpMode(), mode);
        for (const char* field : fields) {
            const bool used = std::find_if(expected[mode].begin(), expected[mode].end(),
                                           [field](const char* name) {
                                               return std::string_view(name) == field;
                                           }) != expected[mode].end();
            EXPECT_EQ(form->findChild<QWidget*>(field)->isEnabled(), used) << field;
        }
    }
}

TEST_F(CordFormTest, TheAutoStopButtonsSendOnlyAChangeOfTheStoredFlag) {
    // Checked in the form and on in the records: a click on it sends nothing.
    radio("Rb_CrdAutoStopOn")->click();
    EXPECT_TRUE(log().commands().empty());
    radio("Rb_CrdAutoStopOff")->click();
    EXPECT_EQ(window.document.last(), "QX_CrdAuStpOff()");
    EXPECT_EQ(records->CardConfig[0].CrdAutoStop, 0);
    radio("Rb_CrdAutoStopOn")->click();
    EXPECT_EQ(window.document.last(), "QX_CrdAuStpOn()");
    EXPECT_EQ(records->CardConfig[0].CrdAutoStop, 1);
}

TEST_F(CordFormTest, ShowingAndClosingFollowTheControlWindowFlag) {
    EXPECT_EQ(records->ActiveControlWindow, kCrdControlWindow);
    form->close();
    EXPECT_EQ(records->ActiveControlWindow, kNoControlWindow);
    EXPECT_EQ(host.closed.size(), 1u);
}

} // namespace
} // namespace kelmor::test
