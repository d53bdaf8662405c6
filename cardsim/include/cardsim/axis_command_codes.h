// Command codes of the axis command set as the simulated firmware knows them, from the
// protocol header that the card library shares.
#pragma once

#include "platform/card_protocol.h"

namespace cardsim {

namespace axis_codes = qxprotocol::codes;

} // namespace cardsim
