/*
 * Reaches the DSP memory of a simulated card as a host would, by register packets given to
 * handleRegister(). A word transfer sets the address register and then uses the data register,
 * twice for a program word and once for a data word. It therefore moves the card's one address
 * register and gives up a transfer that was half done.
 */
#include "dsp_port.h"

#include "dsp_module.h"

#include "platform/dsp_memory_layout.h"

namespace cardsim {

using qxprotocol::dsp::kProgramLowerMask;
using qxprotocol::dsp::kProgramUpperShift;

std::uint16_t readCardRegister(SimCard& card, std::uint16_t number) {
    RegisterPacket packet{number, kRegisterRead, 1, 0, 0, 0};
    card.handleRegister(packet);
    return packet.data;
}

void writeCardRegister(SimCard& card, std::uint16_t number, std::uint16_t value) {
    RegisterPacket packet{number, kRegisterWrite, 1, 0, value, 0};
    card.handleRegister(packet);
}

std::uint32_t readProgramWord(SimCard& card, std::uint16_t address) {
    writeCardRegister(card, kRegisterDspAddress, address);
    // The two reads are separate statements because their order counts: the port gives the upper
    // part first, and operands of one expression could be evaluated in either order.
    const std::uint32_t upper = readCardRegister(card, kRegisterDspData);
    const std::uint32_t lower = readCardRegister(card, kRegisterDspData);
    return (upper << kProgramUpperShift) | (lower & kProgramLowerMask);
}

// A complete write to address 0 also ends the loader's wait in DspModule.
void writeProgramWord(SimCard& card, std::uint16_t address, std::uint32_t word) {
    writeCardRegister(card, kRegisterDspAddress, address);
    writeCardRegister(card, kRegisterDspData,
                      static_cast<std::uint16_t>(word >> kProgramUpperShift));
    writeCardRegister(card, kRegisterDspData, static_cast<std::uint16_t>(word & kProgramLowerMask));
}

std::uint16_t readDataWord(SimCard& card, std::uint16_t address) {
    // Without the select bit the single read would return the upper part of a program word.
    writeCardRegister(card, kRegisterDspAddress, address | qxprotocol::dsp::kDataMemorySelect);
    return readCardRegister(card, kRegisterDspData);
}

void writeDataWord(SimCard& card, std::uint16_t address, std::uint16_t word) {
    writeCardRegister(card, kRegisterDspAddress, address | qxprotocol::dsp::kDataMemorySelect);
    writeCardRegister(card, kRegisterDspData, word);
}

// Program word n lands at index n and data word n at kMemoryWords + n. Afterwards the port is left
// on data memory.
std::vector<std::uint32_t> dspMemorySnapshot(SimCard& card) {
    std::vector<std::uint32_t> words;
    words.reserve(2 * qxprotocol::dsp::kMemoryWords);
    for (std::uint32_t address = 0; address < qxprotocol::dsp::kMemoryWords; ++address) {
        words.push_back(readProgramWord(card, static_cast<std::uint16_t>(address)));
    }
    for (std::uint32_t address = 0; address < qxprotocol::dsp::kMemoryWords; ++address) {
        words.push_back(readDataWord(card, static_cast<std::uint16_t>(address)));
    }
    return words;
}

} // namespace cardsim
