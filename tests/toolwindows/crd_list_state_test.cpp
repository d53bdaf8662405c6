// The coordinate window's list state without widgets: every transition of an accepted call,
// refused calls that change nothing, and what each state lets the operator do.
#include "crd_list_state.h"

#include <gtest/gtest.h>

namespace kelmor {
namespace {

using enum CrdListState;
using enum CrdListEvent;

// The refusal test below crosses these two arrays, so 4 states by 6 events give 24 pairs for each
// failing status. A new state or event has to be added here by hand or that test will not try it.
constexpr CrdListState kStates[] = {Immediate, Pending, Building, Ended};
constexpr CrdListEvent kEvents[] = {StrtList, MvXYZA, EndList, AddList, StpMtn, EStpMtn};

TEST(CrdListStateTest, AcceptedCallsMoveTheStateAsTheCardLibrarysListMode) {
    struct Case {
        CrdListState from;
        CrdListEvent event;
        CrdListState to;
    };
    // The stops depend on the state: they take Pending and Building back to Immediate, yet StpMtn
    // leaves Ended as it is. MvXYZA matters only where the start point is awaited; from Immediate
    // and Building it changes nothing.
    const Case cases[] = {
        {Immediate, StrtList, Pending}, {Building, StrtList, Pending},
        {Ended, StrtList, Pending},     {Pending, StrtList, Pending},
        {Pending, MvXYZA, Building},    {Immediate, MvXYZA, Immediate},
        {Building, MvXYZA, Building},   {Building, EndList, Ended},
        {Pending, EndList, Ended},      {Immediate, EndList, Ended},
        {Ended, AddList, Building},     {Immediate, AddList, Building},
        {Pending, AddList, Building},   {Building, StpMtn, Immediate},
        {Pending, EStpMtn, Immediate},  {Building, EStpMtn, Immediate},
        {Ended, StpMtn, Ended},         {Immediate, EStpMtn, Immediate},
    };
    for (const Case& test : cases) {
        // Puts state and event into one number, state in the tens: state 2 with event 3 reads 23.
        SCOPED_TRACE(static_cast<int>(test.from) * 10 + static_cast<int>(test.event));
        EXPECT_EQ(nextCrdListState(test.from, test.event, crOk), test.to);
    }
}

TEST(CrdListStateTest, ARefusedOrFailedCallLeavesEveryStateButTheWaitForTheStartPoint) {
    for (const TCardResult status : {crRefused, crLinkError, crBadMotion}) {
        for (const CrdListState state : kStates) {
            for (const CrdListEvent event : kEvents) {
                // The one pair that moves in spite of a failure. If it stayed Pending, the segment
                // controls would remain disabled after a refused move to the start point.
                const bool movedToStart = state == Pending && event == MvXYZA;
                EXPECT_EQ(nextCrdListState(state, event, status), movedToStart ? Building : state)
                    << status << " " << static_cast<int>(state) << " " << static_cast<int>(event);
            }
        }
    }
}

// The Immediate and Ended captions differ only in the case of one letter ("Start Interp" against
// "Start interp"), and EXPECT_STREQ is case-sensitive, so that letter is part of what is tested.
TEST(CrdListStateTest, EachStateShowsItsCaptionsAndControls) {
    const CrdListView immediate = crdListView(Immediate);
    EXPECT_STREQ(immediate.interpButton, "Start Interp");
    EXPECT_STREQ(immediate.stateGroup, "Immediate Interpolation");
    EXPECT_TRUE(immediate.segmentControls && immediate.moveToStart && immediate.endList);

    const CrdListView pending = crdListView(Pending);
    EXPECT_STREQ(pending.interpButton, "Interp Cfm");
    EXPECT_STREQ(pending.stateGroup, "Buffered interpolation");
    EXPECT_FALSE(pending.segmentControls);
    EXPECT_FALSE(pending.pathFieldsSend);
    EXPECT_TRUE(pending.moveToStart);

    const CrdListView building = crdListView(Building);
    EXPECT_STREQ(building.interpButton, "Interp Cfm");
    EXPECT_TRUE(building.segmentControls && building.pathFieldsSend && building.endList);

    const CrdListView ended = crdListView(Ended);
    EXPECT_STREQ(ended.interpButton, "Start interp");
    EXPECT_STREQ(ended.stateGroup, "Immediate interpolation");
    EXPECT_FALSE(ended.moveToStart);
    EXPECT_FALSE(ended.endList);
    EXPECT_TRUE(ended.segmentControls);
}

} // namespace
} // namespace kelmor
