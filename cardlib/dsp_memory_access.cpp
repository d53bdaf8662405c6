/*
 * Reaches the DSP's memories through two card registers, one for the address and one for the data.
 * An address must be selected before data is moved, and a program word is then written as two
 * transfers, upper part first. Register results below 0 are turned into false, which stops the
 * remaining steps.
 */
#include "dsp_memory_access.h"

#include "transport.h"

namespace qx820 {
std::uint16_t programAddress(std::uint16_t address) {
    return address == 0 ? 1 : address;
}

bool SelectDspAddress(std::uint16_t address) {
    return WriteRegister(kRegisterDspAddress, address) >= 0;
}

bool ReadDspData(std::uint16_t& value) {
    const std::int32_t read = ReadRegister(kRegisterDspData);
    if (read < 0) {
        return false;
    }
    value = static_cast<std::uint16_t>(read);
    return true;
}

bool WriteDspData(std::uint16_t value) {
    return WriteRegister(kRegisterDspData, value) >= 0;
}

// Does not select an address, so the caller must do that first.
bool WriteProgramWordParts(std::uint32_t word) {
    return WriteDspData(static_cast<std::uint16_t>(word >> kProgramUpperShift)) &&
           WriteDspData(static_cast<std::uint16_t>(word & kProgramLowerMask));
}

// Takes one transfer per address, the upper part; selecting again moves on to the next word.
bool ReadProgWords(std::uint16_t* words, std::uint16_t address, std::uint16_t count) {
    for (std::uint16_t index = 0; index < count; ++index) {
        const auto wordAddress = static_cast<std::uint16_t>(programAddress(address) + index);
        if (!SelectDspAddress(programAddress(wordAddress)) || !ReadDspData(words[index])) {
            return false;
        }
    }
    return true;
}

bool ReadProgWord(std::uint16_t& word, std::uint16_t address) {
    return ReadProgWords(&word, address, 1);
}

bool WriteProgUpper(std::uint16_t address, std::uint16_t value) {
    return SelectDspAddress(programAddress(address)) && WriteDspData(value) && WriteDspData(0);
}

} // namespace qx820
