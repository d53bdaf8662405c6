// The DSP's program memory (24-bit words) and data memory (16-bit words) behind the card's
// address register (8) and data register (10), with the data register's auto-increment.
#pragma once

#include "platform/dsp_memory_layout.h"

#include <array>
#include <cstdint>
#include <optional>

namespace cardsim {

class DspMemory {
public:
    // Register 8 written: selects a word; a program word's next access is its upper part.
    void selectAddress(std::uint16_t value);
    std::uint16_t addressRegister() const { return addressRegister_; }
    // Register 10 read and written at the selected word. A data word, or a program word's
    // lower 8 bits, moves the address on by one.
    std::uint16_t readData();
    // The program address whose lower part this write completed, if it did.
    std::optional<std::uint16_t> writeData(std::uint16_t value);

    // The firmware's own access.
    std::uint32_t programWord(std::uint16_t address) const;
    void setProgramWord(std::uint16_t address, std::uint32_t word);
    std::uint16_t dataWord(std::uint16_t address) const;
    void setDataWord(std::uint16_t address, std::uint16_t word);
    // Upper 16 bits of a program word, where the firmware keeps 16-bit values.
    std::uint16_t programUpper(std::uint16_t address) const;
    void setProgramUpper(std::uint16_t address, std::uint16_t value);

    // Address register to 0; the words stay.
    void resetPort();

private:
    bool dataSelected() const {
        return (addressRegister_ & qxprotocol::dsp::kDataMemorySelect) != 0;
    }
    std::uint16_t selectedWord() const {
        return addressRegister_ & (qxprotocol::dsp::kMemoryWords - 1);
    }
    void advance();

    std::array<std::uint32_t, qxprotocol::dsp::kMemoryWords> program_{};
    std::array<std::uint16_t, qxprotocol::dsp::kMemoryWords> data_{};
    std::uint16_t addressRegister_ = 0;
    bool lowerPartNext_ = false;
};

} // namespace cardsim
