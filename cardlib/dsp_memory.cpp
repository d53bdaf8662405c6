// The exports that show and write single words of the DSP's memories.
#include "qx820_dsp.h"

#include "dsp_memory_access.h"

using namespace qx820;

extern "C" {

// The address is selected anew for each word, and words read before a failure stay in the buffer.
QX_API TCardResult QX_ShowData(uint16_t* buffer, uint16_t address, uint16_t count) {
    for (std::uint16_t index = 0; index < count; ++index) {
        const auto wordAddress = static_cast<std::uint16_t>(address + index);
        if (!SelectDspAddress(wordAddress | kDataMemorySelect) || !ReadDspData(buffer[index])) {
            return crLinkError;
        }
    }
    return crOk;
}

QX_API TCardResult QX_ShowProg(uint32_t* buffer, uint16_t address, uint16_t count) {
    for (std::uint16_t index = 0; index < count; ++index) {
        // Address 0 is moved to 1 before the index is added, so three words from 0 are read from
        // 1, 2 and 3.
        const auto wordAddress = static_cast<std::uint16_t>(programAddress(address) + index);
        std::uint16_t upper = 0;
        std::uint16_t lower = 0;
        // One selection serves both reads, and the upper part arrives first; swapping the reads
        // would swap the halves.
        if (!SelectDspAddress(programAddress(wordAddress)) || !ReadDspData(upper) ||
            !ReadDspData(lower)) {
            return crLinkError;
        }
        buffer[index] = ((static_cast<std::uint32_t>(upper) << kProgramUpperShift) |
                         (lower & kProgramLowerMask)) &
                        kProgramWordMask;
    }
    return crOk;
}

// Sets the upper part only; WriteProgUpper writes 0 as the lower part.
QX_API TCardResult QX_WriteProg(uint16_t address, uint16_t value) {
    return WriteProgUpper(address, value) ? crOk : crLinkError;
}

// Nothing is written when selecting the address fails.
QX_API TCardResult QX_WriteData(uint16_t address, uint16_t value) {
    const bool written = SelectDspAddress(address | kDataMemorySelect) && WriteDspData(value);
    return written ? crOk : crLinkError;
}

} // extern "C"
