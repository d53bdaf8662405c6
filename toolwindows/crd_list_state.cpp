#include "crd_list_state.h"

#include <cstdlib>

namespace kelmor {
namespace {

// Where an accepted call leads; every other combination keeps the state.
struct Transition {
    CrdListEvent event;
    std::optional<CrdListState> from; // nullopt: from every state
    CrdListState to;
    bool whateverStatus = false; // also when the card refused the call
};

// The card library opens its list with an accepted "Start Cmd List" or "Add Cmd List" and
// closes it with an accepted "End Cmd List" or stop; the move to the start point is the first
// entry of a list that "Start Cmd List" opened.
constexpr Transition kTransitions[] = {
    {CrdListEvent::StrtList, std::nullopt, CrdListState::Pending},
    {CrdListEvent::MvXYZA, CrdListState::Pending, CrdListState::Building, true},
    {CrdListEvent::EndList, std::nullopt, CrdListState::Ended},
    {CrdListEvent::AddList, std::nullopt, CrdListState::Building},
    {CrdListEvent::StpMtn, CrdListState::Pending, CrdListState::Immediate},
    {CrdListEvent::StpMtn, CrdListState::Building, CrdListState::Immediate},
    {CrdListEvent::EStpMtn, CrdListState::Pending, CrdListState::Immediate},
    {CrdListEvent::EStpMtn, CrdListState::Building, CrdListState::Immediate},
};

} // namespace

CrdListState nextCrdListState(CrdListState state, CrdListEvent event, TCardResult status) {
    for (const Transition& transition : kTransitions) {
        if (transition.event == event && (!transition.from || *transition.from == state)) {
            return status == crOk || transition.whateverStatus ? transition.to : state;
        }
    }
    return state;
}

CrdListView crdListView(CrdListState state) {
    switch (state) {
    case CrdListState::Immediate:
        return {"Start Interp", "Immediate Interpolation", true, true, true, true};
    case CrdListState::Pending:
        return {"Interp Cfm", "Buffered interpolation", false, true, true, false};
    case CrdListState::Building:
        return {"Interp Cfm", "Buffered interpolation", true, true, true, true};
    case CrdListState::Ended:
        return {"Start interp", "Immediate interpolation", true, false, false, true};
    }
    std::abort(); // every state is listed above
}

} // namespace kelmor
