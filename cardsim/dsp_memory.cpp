/*
 * Holds a program memory of two-part words and a data memory of 16-bit words, reached directly by
 * address or through a port made of an address register and a data register. Selecting an address
 * begins a transfer: a data word takes one access, a program word two, upper part first, and the
 * address moves on once the word is complete. Reads and writes share the half-done state in
 * lowerPartNext_.
 */
#include "dsp_memory.h"

namespace cardsim {
namespace {

using qxprotocol::dsp::kMemoryWords;
using qxprotocol::dsp::kProgramLowerMask;
using qxprotocol::dsp::kProgramUpperShift;
using qxprotocol::dsp::kProgramWordMask;

// Addresses wrap instead of running past the arrays; the mask needs kMemoryWords to be a power of
// two.
std::size_t wordIndex(std::uint16_t address) {
    return address & (kMemoryWords - 1);
}

} // namespace

void DspMemory::selectAddress(std::uint16_t value) {
    addressRegister_ = value;
    lowerPartNext_ = false;
}

// The bits above the word address stay as they are, so a run that passes the last word continues
// at word 0 of the same memory.
void DspMemory::advance() {
    const auto next = static_cast<std::uint16_t>((selectedWord() + 1) & (kMemoryWords - 1));
    addressRegister_ = static_cast<std::uint16_t>((addressRegister_ & ~(kMemoryWords - 1)) | next);
    lowerPartNext_ = false;
}

std::uint16_t DspMemory::readData() {
    const std::uint16_t address = selectedWord();
    if (dataSelected()) {
        advance();
        return data_[address];
    }
    if (!lowerPartNext_) {
        lowerPartNext_ = true;
        return static_cast<std::uint16_t>(program_[address] >> kProgramUpperShift);
    }
    advance();
    return static_cast<std::uint16_t>(program_[address] & kProgramLowerMask);
}

// Returns the address when the lower part completes a program word, and nothing after a data word
// or an upper part; DspModule relies on this to notice the start of a program.
std::optional<std::uint16_t> DspMemory::writeData(std::uint16_t value) {
    const std::uint16_t address = selectedWord();
    if (dataSelected()) {
        data_[address] = value;
        advance();
        return std::nullopt;
    }
    if (!lowerPartNext_) {
        setProgramUpper(address, value);
        lowerPartNext_ = true;
        return std::nullopt;
    }
    std::uint32_t& word = program_[address];
    word = (word & ~kProgramLowerMask) | (value & kProgramLowerMask);
    advance();
    return address;
}

std::uint32_t DspMemory::programWord(std::uint16_t address) const {
    return program_[wordIndex(address)];
}

void DspMemory::setProgramWord(std::uint16_t address, std::uint32_t word) {
    program_[wordIndex(address)] = word & kProgramWordMask;
}

std::uint16_t DspMemory::dataWord(std::uint16_t address) const {
    return data_[wordIndex(address)];
}

void DspMemory::setDataWord(std::uint16_t address, std::uint16_t word) {
    data_[wordIndex(address)] = word;
}

std::uint16_t DspMemory::programUpper(std::uint16_t address) const {
    return static_cast<std::uint16_t>(programWord(address) >> kProgramUpperShift);
}

// The lower part survives, so the data log can write here without touching it.
void DspMemory::setProgramUpper(std::uint16_t address, std::uint16_t value) {
    std::uint32_t& word = program_[wordIndex(address)];
    word = (static_cast<std::uint32_t>(value) << kProgramUpperShift) | (word & kProgramLowerMask);
}

void DspMemory::resetPort() {
    selectAddress(0);
}

} // namespace cardsim
