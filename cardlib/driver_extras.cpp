// The driver's extras: background command sets, their results, the interrupt event.
#include "qx820.h"

#include "transport.h"

#include <cstring>

using namespace qx820;

namespace {

// The byte size of a non-null background command set, walked against the size the caller
// handed over with 64-bit sums: 0 when the block does not fit in it.
std::uint64_t fittingBgCommandSetSize(const TBgCommandSet* block, std::uint32_t givenSize) {
    if (givenSize < sizeof(TBgCommandSet)) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block);
    std::uint64_t size = sizeof(TBgCommandSet);
    for (std::uint16_t group = 0; group < block->groupCount; ++group) {
        if (size + sizeof(TBgCommandGroup) > givenSize) {
            return 0;
        }
        TBgCommandGroup header{};
        std::memcpy(&header, bytes + size, sizeof header);
        size += sizeof(TBgCommandGroup) +
                static_cast<std::uint64_t>(header.entryCount) * sizeof(TCardCommandPacket);
        if (size > givenSize) {
            return 0;
        }
    }
    return size;
}

} // namespace

extern "C" {

QX_API TCardResult QX_SetBgCommandSet(const TBgCommandSet* block, uint32_t size) {
    // A null block has size 0 and goes to the driver as an empty request.
    const std::uint64_t blockSize = block == nullptr ? 0 : fittingBgCommandSetSize(block, size);
    if (block != nullptr && blockSize == 0) {
        return crLinkError;
    }
    if (!DriverRequest(qxprotocol::kIoctlSetBgCommands, block,
                       static_cast<std::uint32_t>(blockSize), nullptr, 0)) {
        return crLinkError;
    }
    return crOk;
}

QX_API TCardResult QX_GetBgCommandResult(void* buffer, uint32_t size) {
    return DriverRequest(qxprotocol::kIoctlGetBgResult, nullptr, 0, buffer, size) ? crOk
                                                                                  : crLinkError;
}

QX_API TCardResult QX_SetIntSyncEvent(uint32_t eventHandle) {
    if (EnsureOpen() != 0) {
        return crLinkError;
    }
    // 0 and -1 are no event: the driver is told to forget the one it had.
    const bool noEvent = eventHandle == 0 || eventHandle == 0xFFFFFFFFu;
    DriverRequest(qxprotocol::kIoctlSetSyncEvent, noEvent ? nullptr : &eventHandle,
                  noEvent ? 0 : sizeof eventHandle, nullptr, 0);
    return crOk;
}

} // extern "C"
