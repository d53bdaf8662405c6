// The status frame's limit logic: LimitFlags, the XY table's jog and homing buttons, and the
// card calls a triggered or cleared switch causes.
#include "limit_switches.h"
#include "session.h"

#include "support/sim_card_fixture.h"

#include "qx820.h"

#include "platform/card_protocol.h"

#include <gtest/gtest.h>

#include <map>

namespace kelmor {
namespace {

constexpr std::uint16_t kCodeRstSts = qxprotocol::codes::kRstSts;
constexpr std::uint16_t kCodeCrdAuStpOn =
    qxprotocol::coord::kAutoStop; // sent as a list of two items
constexpr std::uint16_t kCodeStpMtn = qxprotocol::coord::kStopMotion;
constexpr std::uint16_t kCodeAxis1 = qxprotocol::codes::kAxis1;

// The XY-table window as the limit logic sees it.
class FakeTable final : public TableLimitControls {
public:
    // A button that was never set counts as enabled, so the map can start empty and holds only the
    // buttons the limit logic has touched.
    bool buttonEnabled(TableButton button) const override {
        const auto found = enabled.find(button);
        return found == enabled.end() || found->second;
    }
    void setButtonEnabled(TableButton button, bool state) override { enabled[button] = state; }
    bool jogActive() const override { return jog; }
    bool moveActive() const override { return move; }
    int tableAxes() const override { return axes; }

    std::map<TableButton, bool> enabled;
    bool jog = false;
    bool move = false;
    int axes = 2;
};

class LimitSwitchesTest : public qxtest::SimCardTest {
protected:
    // The members are built before this body runs, so the session records and the table exist when
    // they are used here. The log is cleared after the open, so the tests count only the calls
    // they cause themselves.
    LimitSwitchesTest() {
        EXPECT_EQ(QX_Open(), crOk);
        log().clear();
        setTableLimitControls(&table);
        session().ActiveControlWindow = kTableControlWindow;
    }
    // This body runs before the members are destroyed, so the limit logic is not left with a
    // pointer to a table that is gone.
    ~LimitSwitchesTest() override { setTableLimitControls(nullptr); }

    ScopedSession records;
    std::size_t count(std::uint16_t code) { return log().countCommands(code); }

    FakeTable table;
};

TEST_F(LimitSwitchesTest, ATriggeredSwitchSetsItsFlagAndOnlyThatOne) {
    struct Case {
        const char* name;
        std::uint16_t s1, s2, s3;
        LimitFlagIndex flag;
        TableButton jog, homing;
    };
    const Case cases[] = {
        {"X+", stsPosLmtTriggered, 0, 0, kXPlus, TableButton::XInc, TableButton::XHomePos},
        {"X-", stsNegLmtTriggered, 0, 0, kXMinus, TableButton::XDec, TableButton::XHomeNeg},
        {"Y+", 0, stsPosLmtTriggered, 0, kYPlus, TableButton::YInc, TableButton::YHomePos},
        {"Y-", 0, stsNegLmtTriggered, 0, kYMinus, TableButton::YDec, TableButton::YHomeNeg},
        {"Z+", 0, 0, stsPosLmtTriggered, kZPlus, TableButton::ZInc, TableButton::ZHomePos},
        {"Z-", 0, 0, stsNegLmtTriggered, kZMinus, TableButton::ZDec, TableButton::ZHomeNeg},
    };
    table.axes = 3;
    // The session is shared by all six cases, so each one also proves that the flag of the case
    // before was taken back: in the X- case kXPlus must be false again although the X+ case has
    // just set it.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // An empty map means that every button is enabled again, and it lets the size check below
        // count this case's buttons alone.
        table.enabled.clear();
        table.move = true; // nothing is re-enabled while a move runs
        HandleLimitSwitches(test.s1, test.s2, test.s3);
        for (int flag = 0; flag < kLimitFlagCount; ++flag) {
            EXPECT_EQ(session().LimitFlags[static_cast<std::size_t>(flag)], flag == test.flag)
                << flag;
        }
        EXPECT_FALSE(table.buttonEnabled(test.jog));
        EXPECT_FALSE(table.buttonEnabled(test.homing));
        // Two entries are the jog and the homing button of the triggered side; a third would mean
        // that the logic had set some other button, even if only to enabled.
        EXPECT_EQ(table.enabled.size(), 2u);
    }
}

TEST_F(LimitSwitchesTest, WithTheTableActiveTheLimitBitIsResetAndAutoStopIsNotSent) {
    // The three arguments are the status words of X, Y and Z. One limit bit in X causes one axis
    // selection and one status reset on the card.
    HandleLimitSwitches(stsPosLmtTriggered, 0, 0);
    EXPECT_EQ(count(kCodeAxis1), 1u);
    EXPECT_EQ(count(kCodeRstSts), 1u);
    EXPECT_EQ(count(kCodeCrdAuStpOn), 0u);
}

TEST_F(LimitSwitchesTest, WithAnotherWindowActiveTheFlagIsSetButNothingIsResetOrDisabled) {
    session().ActiveControlWindow = kAxisControlWindow;
    // The flag follows the status word whichever window is active, while the card calls and the
    // button changes depend on the table window being the active one.
    HandleLimitSwitches(stsPosLmtTriggered, 0, 0);
    EXPECT_TRUE(session().LimitFlags[kXPlus]);
    EXPECT_EQ(count(kCodeRstSts), 0u);
    EXPECT_EQ(count(kCodeCrdAuStpOn), 0u);
    EXPECT_TRUE(table.enabled.empty());
}

TEST_F(LimitSwitchesTest, ATwoAxisTableIgnoresZAndKeepsAutoStopOn) {
    // The fake table has two axes unless a test changes that, so the Z word is ignored and the
    // call behaves as if no switch were triggered: auto-stop is sent and no status is reset.
    HandleLimitSwitches(0, 0, stsNegLmtTriggered);
    EXPECT_FALSE(session().LimitFlags[kZMinus]);
    EXPECT_GT(count(kCodeCrdAuStpOn), 0u);
    EXPECT_EQ(count(kCodeRstSts), 0u);
}

TEST_F(LimitSwitchesTest, AHeldJogStopsAtAnXYOrZPlusSwitchButNotAtZMinusAlone) {
    // The fake never lowers its jog flag by itself, so the jog counts as held in all cases, also
    // after an earlier case has sent a stop.
    table.jog = true;
    table.axes = 3;
    struct Case {
        const char* name;
        std::uint16_t s1, s2, s3;
        bool stops;
    };
    const Case cases[] = {
        {"Y-", 0, stsNegLmtTriggered, 0, true},
        {"Z+", 0, 0, stsPosLmtTriggered, true},
        {"Z- alone", 0, 0, stsNegLmtTriggered, false},
        {"none", 0, 0, 0, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Without this the stop sent for Y- would still be counted in the cases after it.
        log().clear();
        HandleLimitSwitches(test.s1, test.s2, test.s3);
        EXPECT_EQ(count(kCodeStpMtn), test.stops ? 1u : 0u);
    }
}

TEST_F(LimitSwitchesTest, AClearedSwitchReenablesItsJogButtonOnlyWhenBothWereDisabled) {
    // Only one of the two X jog buttons is disabled here; XDec was never set and so counts as
    // enabled. That is not enough for the cleared switches to bring XInc back.
    table.enabled[TableButton::XInc] = false;
    table.enabled[TableButton::XHomePos] = false;
    HandleLimitSwitches(0, 0, 0);
    EXPECT_FALSE(table.buttonEnabled(TableButton::XInc)) << "X- was still enabled";

    // XInc is still disabled from the step before, so this completes the pair, and the next call
    // enables both jog buttons. XHomePos is left as it was.
    table.enabled[TableButton::XDec] = false;
    HandleLimitSwitches(0, 0, 0);
    EXPECT_TRUE(table.buttonEnabled(TableButton::XInc));
    EXPECT_TRUE(table.buttonEnabled(TableButton::XDec));
    EXPECT_FALSE(table.buttonEnabled(TableButton::XHomePos)) << "homing stays disabled";

    // The Y pair is fully disabled, which would be enough to enable it again; the running move
    // alone holds it back.
    table.enabled[TableButton::YInc] = false;
    table.enabled[TableButton::YDec] = false;
    table.move = true;
    HandleLimitSwitches(0, 0, 0);
    EXPECT_FALSE(table.buttonEnabled(TableButton::YInc)) << "not while a move runs";
}

} // namespace
} // namespace kelmor
