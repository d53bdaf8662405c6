#include "dma_sampling.h"

#include "qx820.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kelmor {
namespace {

// Whether the last set-up was accepted, so that DmaStart and DmaRead have a source.
bool sourceReady = false;

} // namespace

void DmaSetup(std::int32_t channelBase, std::uint16_t signalMask) {
    QX_SetSpyOn(0);
    sourceReady = QX_SetSpyItem(static_cast<std::uint16_t>(channelBase), signalMask) == crOk;
}

void DmaStart(std::int32_t every) {
    if (sourceReady) {
        QX_SetSpyOn(static_cast<std::int16_t>(every));
    }
}

std::int16_t DmaRead(std::uint16_t* buffer, std::size_t capacity) {
    if (!sourceReady) {
        return 0;
    }
    constexpr std::size_t kChunk = QX_DATA_LOG_MAX_WORDS;
    constexpr std::size_t kMostWords = std::numeric_limits<std::int16_t>::max();
    std::array<std::uint16_t, kChunk> chunk{};
    std::size_t total = 0;
    // The card hands over one buffer per fetch; a fetch is made only while a whole one fits.
    while (capacity - total >= kChunk && kMostWords - total >= kChunk) {
        const std::int16_t count = QX_ReadData(chunk.data());
        if (count <= 0 || static_cast<std::size_t>(count) > kChunk) {
            break;
        }
        std::copy_n(chunk.begin(), count, buffer + total);
        total += static_cast<std::size_t>(count);
    }
    return static_cast<std::int16_t>(total);
}

} // namespace kelmor
