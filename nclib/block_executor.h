// The block executor: one block of the list per ReadCurrent, its modal words applied, its
// motion handed to the motion-emission layer, its M, S and T words executed and its line
// logged.
#pragma once

#include "run_state.h"

#include <cstdint>

namespace palvane {

// ReadCurrent results.
inline constexpr std::int16_t kBlocksRemain = 1;
inline constexpr std::int16_t kRunEnded = 0;
inline constexpr std::int16_t kRunError = -1;

// Handler roles: execute the block, or describe it as segment 1 or 2 of the cutter
// compensation's input.
enum HandlerRoleValue : std::uint8_t {
    kRoleExecute = 0,
    kRoleCompensationSegment1 = 1,
    kRoleCompensationSegment2 = 2,
};

// ReadCurrent's work on the current node (Stop is the caller's).
std::int16_t executeCurrentBlock(NCRunState& state);

// EvaluateModal: CurrentG, ModalMotion, ModalFeed and the node's F; false on error 7.
bool EvaluateModal(NCRunState& state, TSourceLine& node);
// ResolveCoordinates: the node's X, Y, Z become the absolute target rounded to whole pulses
// and U, V, W the increments; PreviousPos, LastEnd and SamePoint follow.
void ResolveCoordinates(NCRunState& state, TSourceLine& node);
// Whether the tool, at `tool` on a table axis, stands where the programmed position rounds to
// in whole pulses (within half a pulse of it): rounding alone set them apart.
bool onRoundedPosition(const NCRunState& state, int tableAxis, double programmed, double tool);
// PrepareArc: the centre (ArcCenter, in plane order) and the radius the card is given (the
// node's R) of a G02/G03 block; false on error 9.
bool PrepareArc(NCRunState& state, TSourceLine& node);

// The motion handlers; false on failure with the error code set (unless the host quit).
bool ExecuteG00(NCRunState& state, TSourceLine& node, std::uint8_t role);
bool ExecuteG01(NCRunState& state, TSourceLine& node, std::uint8_t role);
bool ExecuteG02(NCRunState& state, TSourceLine& node, std::uint8_t role);
bool ExecuteG03(NCRunState& state, TSourceLine& node, std::uint8_t role);

// -1, 0 or +1.
int SignOf(double value);

} // namespace palvane
