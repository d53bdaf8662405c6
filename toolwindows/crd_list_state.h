// The coordinate window's list state: whether a segment runs at once or goes into the card's
// segment list, as the window shows it. One value, changed only by the transitions below and
// only by calls the card accepted, so the window never shows a buffered list while the card
// library runs segments at once (or the other way round). The one exception is the move to the
// start point: it ends the wait for the start point whatever the card answered, so that the
// operator can correct a refused move's values and press it again.
#pragma once

#include "qx820.h"

#include <optional>

namespace kelmor {

enum class CrdListState {
    Immediate, // segments run at once
    Pending,   // a list is open and waits for the move to its start point
    Building,  // a list is open: each segment goes into it
    Ended,     // a list is closed and can be started, reopened or replaced
};

// The operations of the coordinate window that change the list state.
enum class CrdListEvent {
    StrtList, // "Start Cmd List"
    MvXYZA,   // "Move To Start"
    EndList,  // "End Cmd List"
    AddList,  // "Add Cmd List"
    StpMtn,   // "Abrupt Stop"
    EStpMtn,  // "Smooth Stop"
};

// The state after the event with the card's status; a refused call leaves every state but the
// wait for the start point.
CrdListState nextCrdListState(CrdListState state, CrdListEvent event, TCardResult status);

// What the window shows in a state.
struct CrdListView {
    const char* interpButton; // caption of "Start Interp" (English; the edition translates)
    const char* stateGroup;   // caption of the list-state group
    // The map, mode, auto-stop and parameter controls, "Start Interp" and "Start Cmd List".
    bool segmentControls;
    bool moveToStart;    // "Move To Start"
    bool endList;        // "End Cmd List"
    bool pathFieldsSend; // leaving the path velocity or acceleration sends it
};
// "Start Motion", "Add Cmd List", both stop buttons, the map offset and the start-point
// controls stay enabled in every state: a segment may be running in each of them, and a move
// to a point is a move of its own outside a list.
CrdListView crdListView(CrdListState state);

} // namespace kelmor
