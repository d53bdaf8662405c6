// Waiting for the card: every wait lets the host's messages through, gives up when the host
// is quitting, ends with error 14 when a status cannot be read (a link failure, never a
// stale value) and with error 17 when the card stopped the motion itself.
#pragma once

#include "run_state.h"

#include "qx820.h"

#include <cstdint>
#include <functional>

namespace palvane {

// Sets error 14 (a card call failed) at the executed block's line; false.
bool cardCallFailed(NCRunState& state);

// Reads the coordinated status word; false with error 14 when the read fails.
bool readCoordinatedStatus(NCRunState& state, std::uint16_t& status);

// Lets the host's messages through. True when the host is quitting.
bool pumpWhileWaiting(NCRunState& state);

// Reads the coordinated status until done(status) holds, letting messages through between
// reads (a card with room goes on without a pause). False when the host quits (error
// unchanged), the status cannot be read (error 14) or shows that the card stopped the motion
// on an error (error 17).
bool pollCoordinated(NCRunState& state, const std::function<bool(std::uint16_t)>& done);
// Pumps messages and reads the coordinated status until none of the bits of the mask is set.
// False when the host quits (error unchanged) or the status cannot be read (error 14).
bool waitWhileCoordinated(NCRunState& state, std::uint16_t mask);
// Likewise until every bit of the mask is set.
bool waitUntilCoordinated(NCRunState& state, std::uint16_t mask);

// Starts the motion of the open list unless the library has started it already: a stop
// that the operator gave since stays in force. False when the card refused the start (error
// 15) or did not answer (error 14).
bool startListMotionOnce(NCRunState& state);
// Sets the error of a list command (start, close) that the card did not carry out: 15 when
// it refused it, 14 when it did not answer. False.
bool listCommandFailed(NCRunState& state, TCardResult result);
// A run that ends on an error holds the coordinated motion it started: the card slows down
// along the path and stops (a feed hold), instead of running on through what is buffered
// while the operator reads the message.
void holdRunMotion();
// The list has been opened anew: its motion is not started yet.
void listOpened(NCRunState& state);

} // namespace palvane
