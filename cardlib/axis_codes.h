// Command codes of the axis command set and the card link, as the protocol header that the
// card's side shares defines them.
#pragma once

#include "platform/card_protocol.h"

namespace qx820 {

namespace axis_codes = qxprotocol::codes;

} // namespace qx820
