// Reads and writes a simulated card's DSP memories through its address and data registers,
// as the host does but past the driver and its request log: for tests, to fill the data log
// and to look at what a load left in the card.
#pragma once

#include "platform/export.h"

#include "sim_card.h"

#include <cstdint>
#include <vector>

namespace cardsim {

// All of these belong to the test interface of the library.
#pragma GCC visibility push(default)

std::uint16_t readCardRegister(SimCard& card, std::uint16_t number);
void writeCardRegister(SimCard& card, std::uint16_t number, std::uint16_t value);

std::uint32_t readProgramWord(SimCard& card, std::uint16_t address);
void writeProgramWord(SimCard& card, std::uint16_t address, std::uint32_t word);
std::uint16_t readDataWord(SimCard& card, std::uint16_t address);
void writeDataWord(SimCard& card, std::uint16_t address, std::uint16_t word);

// Every word of both memories: program words first, then data words.
std::vector<std::uint32_t> dspMemorySnapshot(SimCard& card);

#pragma GCC visibility pop

} // namespace cardsim
