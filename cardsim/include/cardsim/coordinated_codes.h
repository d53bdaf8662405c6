// Command codes of the card's coordinated motion, its axis maps and their blocks, from the
// protocol header that the card library shares.
#pragma once

#include "platform/card_protocol.h"

namespace cardsim {

namespace coord = qxprotocol::coord;

} // namespace cardsim
