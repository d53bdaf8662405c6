// Command codes of the card link that the simulated firmware knows by name, from the protocol
// header that the card library shares.
#pragma once

#include "platform/card_protocol.h"

namespace cardsim {

namespace codes = qxprotocol::codes;

} // namespace cardsim
