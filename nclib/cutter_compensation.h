// Cutter-radius compensation: G41 and G42 start it, G40 cancels it. While it is in force a
// block's own motion is not sent; the block (segment 1) and the next motion block (segment 2)
// are described to the offset routine TrComp, whose segments go to the card instead.
#pragma once

#include "run_state.h"

#include <cstdint>

namespace palvane {

// CompState values besides kCompensationOff (4) and kCompensationActive (3).
inline constexpr std::uint8_t kCompensationCancelling = 0;
inline constexpr std::uint8_t kCompensationStartingLeft = 1;
inline constexpr std::uint8_t kCompensationStartingRight = 2;

// The start at a G41/G42 block: errors 5, 10, 11, 12, 13 and those of the emission.
bool StartCompensation(NCRunState& state, TSourceLine& node);
// A block while compensation is active; the block before a G40 block ends it.
bool StepCompensation(NCRunState& state, TSourceLine& node);
// LookAheadNode: fills segment 2 from the next motion block, leaving the current block's run
// state and the looked-at block as they were; error 11 or 12 otherwise.
bool LookAheadNode(NCRunState& state);
// Roles 1 and 2 of the G00 to G03 handlers: the block as segment 1, or as segment 2.
bool DescribeCompensationSegment(NCRunState& state, TSourceLine& node, std::uint8_t role);
// EmitCompSegments: the segments of CompResult to the card at the block's speed; error 13
// when there is none.
bool EmitCompSegments(NCRunState& state, double speed);

} // namespace palvane
