// The XY table's activity state without a window: which activity may follow which, the flags
// the status frame and the window read, the limit flags that stop a jog, how a closing goes on
// in each activity, and the card calls that stop the table for each.
#include "table_activity.h"

#include "support/sim_card_fixture.h"

#include "platform/card_protocol.h"

#include "qx820.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmor {
namespace {

// Checks the rules of the XY table's activity state, first alone and then with the simulated card.
// The plain tests drive a state object through change, beginHoming, beginJog and finish, and read
// back its flags, its remembered requests and its answer to a closing. The fixture tests at the
// end open the card and compare the exact sequence of command codes that stopping the table or
// closing the program sends. Both groups get their starting states from stateIn, whose homing is
// always on axis 2.
constexpr TableActivity kAll[] = {
    TableActivity::Idle, TableActivity::Jog,    TableActivity::Move,    TableActivity::Homing,
    TableActivity::Run,  TableActivity::Paused, TableActivity::Zeroing, TableActivity::SingleBlock,
};

// A state in the given activity, reached through the allowed changes.
TableActivityState stateIn(TableActivity activity) {
    TableActivityState state;
    // A pause is accepted only from a run, so the run has to come first; the change to Paused
    // itself follows below.
    if (activity == TableActivity::Paused) {
        EXPECT_TRUE(state.change(TableActivity::Run));
    }
    // A homing needs its axis, so it is entered through beginHoming rather than change. The stop
    // tests below expect the selection of this axis 2.
    if (activity == TableActivity::Homing) {
        EXPECT_TRUE(state.beginHoming(2));
    } else if (activity != TableActivity::Idle) {
        EXPECT_TRUE(state.change(activity));
    }
    return state;
}

TEST(TableActivity, NothingStartsBeneathAnActivityThatRuns) {
    for (TableActivity running : kAll) {
        if (running == TableActivity::Idle) {
            // Idle has rules of its own, checked after the loops.
            continue;
        }
        for (TableActivity next : kAll) {
            // A fresh state for each pair, because an allowed change would alter the starting
            // point of the next one.
            TableActivityState state = stateIn(running);
            const bool pauseOrResume =
                (running == TableActivity::Run && next == TableActivity::Paused) ||
                (running == TableActivity::Paused && next == TableActivity::Run);
            // Ending is allowed from every running activity. Repeating the same one is not: Move
            // to Move is refused like Move to Jog.
            const bool allowed = next == TableActivity::Idle || pauseOrResume;
            EXPECT_EQ(state.change(next), allowed)
                << static_cast<int>(running) << " -> " << static_cast<int>(next);
            // A refused change must leave the running activity untouched.
            EXPECT_EQ(state.activity(), allowed ? next : running);
        }
    }
    TableActivityState idle;
    EXPECT_FALSE(idle.change(TableActivity::Paused)) << "only a run pauses";
    EXPECT_FALSE(idle.change(TableActivity::Idle)) << "nothing to end";
}

TEST(TableActivity, TheWindowsFlagsFollowTheActivity) {
    struct Case {
        TableActivity activity;
        bool jog, move, waitLive;
        ClosingStep closing;
    };
    // The move flag also covers homing and single block, but not a run. Closing is deferred in
    // exactly the activities with waitLive set; a jog has no waiting handler and can be ended on
    // the spot.
    const Case cases[] = {
        {TableActivity::Idle, false, false, false, ClosingStep::CloseNow},
        {TableActivity::Jog, true, false, false, ClosingStep::EndJogThenClose},
        {TableActivity::Move, false, true, true, ClosingStep::StopAndDefer},
        {TableActivity::Homing, false, true, true, ClosingStep::StopAndDefer},
        {TableActivity::Run, false, false, true, ClosingStep::StopAndDefer},
        {TableActivity::Paused, false, false, true, ClosingStep::StopAndDefer},
        {TableActivity::Zeroing, false, false, true, ClosingStep::StopAndDefer},
        {TableActivity::SingleBlock, false, true, true, ClosingStep::StopAndDefer},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.activity));
        const TableActivityState state = stateIn(test.activity);
        EXPECT_EQ(state.TableJogActive(), test.jog);
        EXPECT_EQ(state.TableMoveActive(), test.move);
        EXPECT_EQ(state.waitLive(), test.waitLive);
        EXPECT_EQ(state.closing(), test.closing);
    }
}

TEST(TableActivity, AHomingIsRememberedUntilTheManualStopClearsIt) {
    TableActivityState state;
    ASSERT_TRUE(state.beginHoming(3));
    EXPECT_EQ(state.homingAxis(), 3);
    state.requestStop();
    state.finish();
    // 0 stands for no homing under way. The axis is forgotten with the activity, while
    // TableHomingStarted outlives both finish and the next move.
    EXPECT_EQ(state.homingAxis(), 0);
    EXPECT_FALSE(state.stopRequested()) << "a stop request ends with its activity";
    EXPECT_TRUE(state.TableHomingStarted()) << "a homing that ended is still remembered";
    ASSERT_TRUE(state.change(TableActivity::Move));
    EXPECT_TRUE(state.TableHomingStarted());
    state.clearHomingStarted();
    EXPECT_FALSE(state.TableHomingStarted());
    // The move begun above still runs, and beginHoming obeys the same rule as change.
    EXPECT_FALSE(state.beginHoming(1)) << "not beneath the move";
}

TEST(TableActivity, AJogRemembersItsSourceUntilItEnds) {
    TableActivityState state;
    ASSERT_TRUE(state.beginJog(JogSource::KeyRight, {}));
    EXPECT_EQ(state.jogSource(), JogSource::KeyRight);
    EXPECT_FALSE(state.beginJog(JogSource::KeyUp, {})) << "one jog at a time";
    // The refused second jog must not overwrite the source of the one that runs.
    EXPECT_EQ(state.jogSource(), JogSource::KeyRight);
    state.finish();
    EXPECT_EQ(state.jogSource(), JogSource::None);
}

TEST(TableActivity, AJogStopsAtASwitchItRunsIntoButNotAtTheOneItLeaves) {
    const LimitFlagSet none{};
    LimitFlagSet xMinus{};
    xMinus[kXMinus] = true;
    LimitFlagSet xMinusAndYPlus = xMinus;
    xMinusAndYPlus[kYPlus] = true;
    LimitFlagSet zMinus{};
    zMinus[kZMinus] = true;

    // jogMustStop keeps a memory of the switches that were triggered when the jog began and
    // updates it from the flags it is given, so the order of the calls below matters.
    TableActivityState state;
    EXPECT_FALSE(state.jogMustStop(xMinus)) << "no jog runs";

    // X+ away from the triggered X- switch: that switch does not stop it, a new one does.
    ASSERT_TRUE(state.beginJog(JogSource::Mouse, xMinus));
    EXPECT_FALSE(state.jogMustStop(xMinus));
    EXPECT_TRUE(state.jogMustStop(xMinusAndYPlus));
    // Once the switch it left has cleared, the same switch triggering again stops it.
    EXPECT_FALSE(state.jogMustStop(none));
    // The same flags gave false above; the call with no switch set in between made the state
    // forget that X- was triggered at the start.
    EXPECT_TRUE(state.jogMustStop(xMinus));
    state.finish();

    // A jog started with no switch triggered stops at any, Z- included.
    ASSERT_TRUE(state.beginJog(JogSource::KeyLeft, none));
    EXPECT_TRUE(state.jogMustStop(zMinus));
    // The answer is not held: it follows the flags of the current call, so the caller has to act
    // on a true when it gets it.
    EXPECT_FALSE(state.jogMustStop(none));
}

TEST(TableActivity, AWindowCloseRequestIsTakenOnceOrWithdrawn) {
    TableActivityState state;
    state.requestWindowClose();
    state.withdrawWindowClose();
    EXPECT_FALSE(state.takeWindowClose());
    state.requestWindowClose();
    state.finish();
    // Unlike a stop request, a request to close the window survives finish; taking it is what
    // clears it.
    EXPECT_TRUE(state.windowCloseRequested()) << "left for the handler that ends the activity";
    EXPECT_TRUE(state.takeWindowClose());
    EXPECT_FALSE(state.takeWindowClose());
}

// The card calls that stop the table, by activity.
class TableStopTest : public qxtest::SimCardTest {
protected:
    // Opening the card sends commands too, which must not appear in the sequences compared below.
    TableStopTest() {
        EXPECT_EQ(QX_Open(), crOk);
        log().clear();
    }
    static constexpr std::uint16_t kSmthStp = qxprotocol::codes::kSmthStp;
    static constexpr std::uint16_t kUpdate = qxprotocol::codes::kUpdate;
    static constexpr std::uint16_t kAxis2 = qxprotocol::codes::kAxisBase + 2;
    static constexpr std::uint16_t kStpMtn = qxprotocol::coord::kStopMotion;
};

TEST_F(TableStopTest, EachActivityIsStoppedByItsOwnCalls) {
    struct Case {
        TableActivity activity;
        std::vector<std::uint16_t> codes;
    };
    const Case cases[] = {
        {TableActivity::Jog, {kStpMtn}},
        {TableActivity::Move, {kStpMtn, kSmthStp, kUpdate}},
        // The homed axis (2) is selected before its smooth stop.
        {TableActivity::Homing, {kStpMtn, kAxis2, kSmthStp, kUpdate}},
        {TableActivity::Run, {kStpMtn}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.activity));
        log().clear();
        QX_Axis(4); // the status frame's poll left another axis selected
        // Drops the selection of axis 4 just logged, leaving only the codes of the stop itself.
        // With axis 4 current, the homing's stop has to select axis 2 again, or its smooth stop
        // would go to the wrong axis.
        log().clear();
        EXPECT_EQ(StopTableMotion(stateIn(test.activity)), crOk);
        // Compares whole sequences, so a missing, additional or misplaced code fails the case.
        EXPECT_EQ(loggedCodes(), test.codes);
    }
}

TEST_F(TableStopTest, TheProgramClosesAtOnceUnlessAHandlerWaits) {
    TableActivityState idle;
    EXPECT_TRUE(ProgramMayCloseNow(idle));
    // The request is recorded even when the program may close at once and no command is needed.
    EXPECT_TRUE(idle.CloseRequested());
    EXPECT_TRUE(log().commands().empty());

    TableActivityState jogging = stateIn(TableActivity::Jog);
    // The jog is stopped and ended within this call, so its state is already idle when the answer
    // comes back.
    EXPECT_TRUE(ProgramMayCloseNow(jogging));
    EXPECT_TRUE(jogging.idle()) << "the jog is stopped and ended";
    EXPECT_FALSE(jogging.takeProgramClose()) << "nothing is left for later";
    EXPECT_EQ(loggedCodes(), std::vector<std::uint16_t>{kStpMtn});

    // Removes the jog's stop, which would otherwise stand in front of the homing's codes.
    log().clear();
    TableActivityState homing = stateIn(TableActivity::Homing);
    // A false answer means the program has to stay open for now: the motion has been told to stop,
    // but the homing's handler still has to finish and then take the close request.
    EXPECT_FALSE(ProgramMayCloseNow(homing));
    EXPECT_EQ(homing.activity(), TableActivity::Homing) << "its handler ends it";
    EXPECT_TRUE(homing.stopRequested());
    EXPECT_TRUE(homing.CloseRequested());
    EXPECT_TRUE(homing.takeProgramClose()) << "left for the homing's handler";
    // Taking the request clears it, so the close is carried out once.
    EXPECT_FALSE(homing.takeProgramClose());
    EXPECT_EQ(loggedCodes(), (std::vector<std::uint16_t>{kStpMtn, kAxis2, kSmthStp, kUpdate}));
}

} // namespace
} // namespace kelmor
