// The register requests a simulated card received, in order, for tests that assert on the
// sequence of register reads and writes a library function makes.
#pragma once

#include "cardsim/request_log.h"
#include "platform/card_protocol.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace qxtest {

struct RegisterAccess {
    std::uint16_t registerNumber = 0;
    bool write = false;
    std::uint16_t data = 0; // the word written, or the word read

    bool operator==(const RegisterAccess&) const = default;
};

inline RegisterAccess registerWrite(std::uint16_t number, std::uint16_t data) {
    return {number, true, data};
}

// A read whatever it returned: compare with registerAccesses(log, false).
inline RegisterAccess registerRead(std::uint16_t number) {
    return {number, false, 0};
}

inline void PrintTo(const RegisterAccess& access, std::ostream* out) {
    *out << (access.write ? "write " : "read ") << access.registerNumber << " 0x" << std::hex
         << access.data << std::dec;
}

// Every register request in the log; reads keep the data they returned unless
// keepReadData is false.
inline std::vector<RegisterAccess> registerAccesses(const cardsim::RequestLog& log,
                                                    bool keepReadData = true) {
    std::vector<RegisterAccess> accesses;
    for (const auto& entry : log.entries()) {
        if (entry.ioctlCode != qxprotocol::kIoctlRegister) {
            continue;
        }
        const bool write = entry.argWords == qxprotocol::kRegisterWrite;
        const auto data = static_cast<std::uint16_t>(write ? entry.argument : entry.reply);
        accesses.push_back({entry.code, write, write || keepReadData ? data : std::uint16_t{0}});
    }
    return accesses;
}

} // namespace qxtest
