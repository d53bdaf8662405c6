// The names the simulated driver takes from the card protocol that the card library shares:
// its request codes and packets, registers and background command sets.
#pragma once

#include "platform/card_protocol.h"

namespace cardsim {

using qxprotocol::kIoctlCommand;
using qxprotocol::kIoctlGetBgResult;
using qxprotocol::kIoctlGetIntr;
using qxprotocol::kIoctlRegister;
using qxprotocol::kIoctlSetBgCommands;
using qxprotocol::kIoctlSetSyncEvent;

using qxprotocol::kCardIdentityWord;

using CommandPacket = TCardCommandPacket;
using RegisterPacket = TCardRegisterPacket;

using qxprotocol::kRegisterCount;
using qxprotocol::kRegisterHardReset;
using qxprotocol::kRegisterRead;
using qxprotocol::kRegisterWrite;

using qxprotocol::kBgEntrySize;
using qxprotocol::kBgGroupHeaderSize;
using qxprotocol::kBgSetHeaderSize;

} // namespace cardsim
