// Command codes of coordinated motion and of the axis maps, as the protocol header that the
// card's side shares defines them.
#pragma once

#include "platform/card_protocol.h"

namespace qx820 {

namespace coord = qxprotocol::coord;

} // namespace qx820
