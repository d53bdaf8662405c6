// Word access to the DSP's program and data memories through the card's address register
// (8) and data register (10). Every operation reports whether its register requests went
// through.
#pragma once

#include "platform/card_protocol.h"
#include "platform/dsp_memory_layout.h"

#include <cstdint>

namespace qx820 {

using qxprotocol::kRegisterDspAddress;
using qxprotocol::kRegisterDspData;
using qxprotocol::kRegisterInterruptControl;
using qxprotocol::kRegisterLoaderHandshake;
using qxprotocol::dsp::kDataMemorySelect;
using qxprotocol::dsp::kProgramLowerMask;
using qxprotocol::dsp::kProgramUpperShift;
using qxprotocol::dsp::kProgramWordMask;

// The program address the exports use: 0 becomes 1, as only the loader writes the word the
// DSP starts from.
std::uint16_t programAddress(std::uint16_t address);

// Register 8 := address, exactly as given (bit 14 included).
bool SelectDspAddress(std::uint16_t address);
// One read or write of register 10 at the selected address.
bool ReadDspData(std::uint16_t& value);
bool WriteDspData(std::uint16_t value);
// Both parts of a 24-bit program word at the selected address: upper 16 bits, then low 8.
bool WriteProgramWordParts(std::uint32_t word);

// The upper 16 bits of count program words from address on, each addressed on its own.
bool ReadProgWords(std::uint16_t* words, std::uint16_t address, std::uint16_t count);
bool ReadProgWord(std::uint16_t& word, std::uint16_t address);
// A program word := value × 256 (upper part value, lower part 0).
bool WriteProgUpper(std::uint16_t address, std::uint16_t value);

} // namespace qx820
