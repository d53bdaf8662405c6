// Every motion of the library goes to the card through MotionRequest: one coordinated line or
// arc into the card's list, with the wait for room, the start of the motion when the buffer
// is full, the count of accepted segments and CurrentPos kept in step.
#pragma once

#include "run_state.h"

#include <cstdint>

namespace palvane {

// MotionRequest kinds.
inline constexpr std::int32_t kMotionLine = 1;
inline constexpr std::int32_t kMotionArc = 2;
// Planes of an arc (Plane, MotionRequest.plane).
enum PlaneValue : std::uint8_t { kPlaneXY = 0, kPlaneZX = 1, kPlaneYZ = 2 };
// Arc directions as the card's arc command takes them.
inline constexpr std::int32_t kCardDirG02 = -1;
inline constexpr std::int32_t kCardDirG03 = 1;
// Path velocity cap of a block that ends within one unit of the last end.
inline constexpr double kSamePointSpeed = 0.002;

// IssueMotion: sends the request (a kind other than line or arc sends nothing) and moves
// CurrentPos to its target; false, CurrentPos unchanged, when the card did not take it. The
// producer has asked targetWithinCard first.
bool IssueMotion(NCRunState& state);
// Whether the target of a line or arc request, and every point of an arc as the card draws it
// (with the radius the block lends it), puts every mapped card axis within the card's
// positions; otherwise error 8 at the block's line and false. Every producer asks before it
// sets the move's speed and issues it, so that nothing of a refused move reaches the card.
bool targetWithinCard(NCRunState& state);
bool IssueLine(NCRunState& state);
bool IssueArc(NCRunState& state);
// SendMotion: the line or arc of CardTarget into the card's list; true when accepted (a
// zero-length line counts as accepted but is not numbered). On false the error code is set,
// unless the host is quitting.
bool SendMotion(NCRunState& state, std::int32_t kind);
// CurrentPos X, Y, Z := the request's target.
void UpdateCurrentPos(NCRunState& state);
// The path velocity of a block, capped for a block near the last end, with the buffer-full
// retry; nothing is sent when the open list holds that velocity already.
bool setPathSpeed(NCRunState& state, double speed);
// EndProgram: at an M02/M30 block, starts the motion of what is buffered and closes the list.
// False when the wait for the card ended early (quit, error 14 or 17) or the card did not
// start the motion or close the list (error 15 when it refused, 14 when it did not answer).
bool EndProgram(NCRunState& state);
// The radius the card draws an arc with: the R of the executed block.
double arcRadiusForCard(const NCRunState& state);

} // namespace palvane
