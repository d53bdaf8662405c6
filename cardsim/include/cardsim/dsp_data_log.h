// The firmware's side of the double-buffered data log in program memory, whose addresses and
// flag bits platform/dsp_memory_layout.h gives. Words sit in the upper 16 bits of their
// program words.
#pragma once

#include "platform/export.h"

#include "dsp_memory.h"

#include <cstdint>

namespace cardsim {

class QXPLATFORM_API DspDataLog {
public:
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
