/*
 * Keeps a log of 16-bit words in the upper halves of program memory, in two buffers filled in
 * turn, where a count word precedes the logged words. A flag word in the same memory tells whether
 * logging is on, which buffer is filling and which is ready; it is read afresh at each call, so a
 * change made to that memory counts from the next call on. restart() sets up counts and flag, and
 * a buffer turns from filling to ready when the next sample no longer fits.
 */
#include "dsp_data_log.h"

#include "platform/dsp_memory_layout.h"

namespace cardsim {

using namespace qxprotocol::data_log;

void DspDataLog::record(std::uint16_t word) {
    if ((memory_.programUpper(kFlagAddress) & kLogOn) != 0) {
        recordSample(&word, 1);
    }
}

// Foretells what recordSample() would do with a one-word sample: a full buffer still counts as
// open while the other is not marked ready, because recording would then switch over.
bool DspDataLog::takesWords() const {
    const std::uint16_t flag = memory_.programUpper(kFlagAddress);
    if ((flag & kLogOn) == 0) {
        return false;
    }
    const bool fillingA = (flag & kFillingA) != 0;
    if (!fillingA && (flag & kFillingB) == 0) {
        return false;
    }
    const Buffer& filling = fillingA ? kBufferA : kBufferB;
    const Buffer& other = fillingA ? kBufferB : kBufferA;
    return memory_.programUpper(filling.countAddress) < kBufferCapacity ||
           (flag & other.readyBit) == 0;
}

void DspDataLog::recordSample(const std::uint16_t* words, std::uint16_t count) {
    std::uint16_t flag = memory_.programUpper(kFlagAddress);
    // A sample above the capacity would not fit even an empty buffer, and splitting it would break
    // the rule that samples stay whole.
    if ((flag & kLogOn) == 0 || count == 0 || count > kBufferCapacity) {
        return;
    }
    const bool fillingA = (flag & kFillingA) != 0;
    if (!fillingA && (flag & kFillingB) == 0) {
        return;
    }
    const Buffer& filling = fillingA ? kBufferA : kBufferB;
    const Buffer& other = fillingA ? kBufferB : kBufferA;
    std::uint16_t used = memory_.programUpper(filling.countAddress);
    const Buffer* target = &filling;
    if (used + count > kBufferCapacity) {
        if ((flag & other.readyBit) != 0) {
            return; // both buffers wait for the host: the sample is dropped whole
        }
        flag = static_cast<std::uint16_t>((flag & ~filling.fillingBit) | filling.readyBit |
                                          other.fillingBit);
        memory_.setProgramUpper(kFlagAddress, flag);
        memory_.setProgramUpper(other.countAddress, 0);
        target = &other;
        used = 0;
    }
    // The added 1 steps over the count word: with 3 words used, the next goes to countAddress + 4.
    for (std::uint16_t index = 0; index < count; ++index) {
        memory_.setProgramUpper(static_cast<std::uint16_t>(target->countAddress + 1 + used + index),
                                words[index]);
    }
    memory_.setProgramUpper(target->countAddress, static_cast<std::uint16_t>(used + count));
}

// The flag is written whole, so the ready marks go too and what the buffers held is given up.
void DspDataLog::restart() {
    memory_.setProgramUpper(kBufferACount, 0);
    memory_.setProgramUpper(kBufferBCount, 0);
    memory_.setProgramUpper(kFlagAddress, kLogOn | kFillingA);
}

void DspDataLog::stop() {
    const std::uint16_t flag = memory_.programUpper(kFlagAddress);
    memory_.setProgramUpper(kFlagAddress, static_cast<std::uint16_t>(flag & ~kLogOn));
}

} // namespace cardsim
