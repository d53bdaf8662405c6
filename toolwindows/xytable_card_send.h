// Sends the XY table's settings to the current card (the parameter editor's send button):
// card-wide senses, then each card axis set up, then the maps of card axes 1 and 2. The calls
// are neither reported nor recorded.
#pragma once

#include "xytable_config.h"

namespace kelmor {

struct XYTableSendPlan {
    // The card's own record says it is the servo card: its sample time goes first.
    bool sendsSampleTime = false;
    // The servo-card sequence (gains, limits, encoder sense); otherwise the pulse-card one.
    bool servoSequence = false;
};

// Stops at the first call the card refuses (the calls before it have taken effect) and gives
// false; true when every call was accepted.
bool SendXYTableParams(const TXYTableConfig& config, const XYTableSendPlan& plan);

} // namespace kelmor
