// The firmware's side of the double-buffered data log in program memory. The firmware fills
// the buffer the flag word names (bit 1 buffer A, bit 2 buffer B) while the log is on
// (bit 0); a full buffer is marked ready (bit 3 A, bit 4 B) and filling goes on in the other
// one, once the host has taken that. The host takes a ready buffer, zeroes its count and
// clears its ready bit. Words sit in the upper 16 bits of their program words.
#pragma once

#include "platform/export.h"

#include "dsp_memory.h"

#include <cstdint>

namespace cardsim {

class QXPLATFORM_API DspDataLog {
public:
    static constexpr std::uint16_t kFlagAddress = 0x28FF;
    static constexpr std::uint16_t kBufferACount = 0x2900;
    static constexpr std::uint16_t kBufferBCount = 0x3480;
    // Words that fit in each buffer after its count word.
    static constexpr std::uint16_t kBufferCapacity = kBufferBCount - kBufferACount - 1;

    static constexpr std::uint16_t kLogOn = 0x0001;
    static constexpr std::uint16_t kFillingA = 0x0002;
    static constexpr std::uint16_t kFillingB = 0x0004;
    static constexpr std::uint16_t kReadyA = 0x0008;
    static constexpr std::uint16_t kReadyB = 0x0010;

    explicit DspDataLog(DspMemory& memory) : memory_(memory) {}

    // Adds one word to the buffer being filled, when the log is on. A word that finds both
    // buffers full is dropped.
    void record(std::uint16_t word);
    // Whether the next record() would store anything: the log is on, a buffer is being
    // filled and it has room or the other buffer has been taken.
    bool takesWords() const;
    // Adds a sample of several words to one buffer, all of them or none: a sample that does
    // not fit into the buffer being filled starts the other one (once the host has taken it),
    // so every buffer the host takes holds whole samples.
    void recordSample(const std::uint16_t* words, std::uint16_t count);
    // Starts the log afresh: on, filling buffer A, both buffers empty.
    void restart();
    // Switches the log off; what it holds stays for the host.
    void stop();

private:
    DspMemory& memory_;
};

} // namespace cardsim
