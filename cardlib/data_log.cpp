// QX_ReadData: takes one buffer of the data log the firmware keeps in program memory.
//
// The firmware fills one of two buffers and marks it ready in the flag word when it is full;
// the library takes a ready buffer, or, when none is ready, tells the firmware to go on in the
// other buffer and takes the one it was filling. A buffer stays marked ready until it has
// been read in full, so a failed request leaves it to be taken again.
#include "qx820_dsp.h"

#include "dsp_memory_access.h"

#include "platform/dsp_memory_layout.h"

#include <algorithm>

using namespace qx820;
using namespace qxprotocol::data_log;

namespace {

// Reads the buffer's words and hands it back to the firmware: count 0, ready bit cleared.
// A count larger than the buffer cannot be true; such a buffer is dropped, not read past.
int16_t takeBuffer(const Buffer& buffer, std::uint16_t flag, uint16_t* words) {
    std::uint16_t count = 0;
    if (!ReadProgWord(count, buffer.countAddress)) {
        return crLinkError;
    }
    const std::uint16_t largest = std::min<std::uint16_t>(kBufferCapacity, QX_DATA_LOG_MAX_WORDS);
    const std::uint16_t delivered = count <= largest ? count : 0;
    const auto firstWord = static_cast<std::uint16_t>(buffer.countAddress + 1);
    if (!ReadProgWords(words, firstWord, delivered) || !WriteProgUpper(buffer.countAddress, 0) ||
        !WriteProgUpper(kFlagAddress, static_cast<std::uint16_t>(flag & ~buffer.readyBit))) {
        return crLinkError;
    }
    return static_cast<int16_t>(delivered);
}

// Moves the firmware on to the other buffer and marks the one it was filling ready.
bool switchBuffers(std::uint16_t& flag, const Buffer& filled, const Buffer& next) {
    flag =
        static_cast<std::uint16_t>((flag & ~filled.fillingBit) | next.fillingBit | filled.readyBit);
    return WriteProgUpper(kFlagAddress, flag);
}

} // namespace

extern "C" {

QX_API int16_t QX_ReadData(uint16_t* buffer) {
    std::uint16_t flag = 0;
    if (!ReadProgWord(flag, kFlagAddress)) {
        return crLinkError;
    }
    // Nothing is fetched while the log is off.
    if ((flag & kLogOn) == 0) {
        return 0;
    }
    if ((flag & kBufferA.readyBit) != 0) {
        return takeBuffer(kBufferA, flag, buffer);
    }
    if ((flag & kBufferB.readyBit) != 0) {
        return takeBuffer(kBufferB, flag, buffer);
    }
    if ((flag & kBufferA.fillingBit) != 0) {
        if (!switchBuffers(flag, kBufferA, kBufferB)) {
            return crLinkError;
        }
        return takeBuffer(kBufferA, flag, buffer);
    }
    if ((flag & kBufferB.fillingBit) != 0) {
        if (!switchBuffers(flag, kBufferB, kBufferA)) {
            return crLinkError;
        }
        return takeBuffer(kBufferB, flag, buffer);
    }
    return 0;
}

} // extern "C"
