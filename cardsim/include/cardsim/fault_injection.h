// Faults a test can make one simulated card show.
#pragma once

#include <cstdint>
#include <set>

namespace cardsim {

struct FaultInjection {
    // Confirmed commands with these codes are answered 0 (refused).
    std::set<std::uint16_t> refusedCodes;
    // The next this many confirmed commands come back with a wrong, non-zero echo and are
    // not carried out (a garbled item).
    int wrongEchoes = 0;
    // The next this many I/O-control requests fail.
    int failedRequests = 0;
    // The next this many reset handshakes answer a wrong identity word; -1 for all of them.
    int wrongIdentities = 0;
};

} // namespace cardsim
