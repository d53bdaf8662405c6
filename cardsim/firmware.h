// The simulated card's DSP firmware: carries out confirmed commands, answers queries and
// runs the servo cycle. This core keeps what each command sets so that the matching getter
// reads it back; motion comes on top of it.
#pragma once

#include "firmware_module.h"
#include "sim_settings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace cardsim {

class Firmware {
public:
    explicit Firmware(int cardType);

    int cardType() const { return cardType_; }
    // Back to the state after power-on (hard reset).
    void reset();

    // A confirmed command; false refuses it (the card answers 0).
    bool execute(std::uint16_t code, std::int32_t argument);
    // A request that is not a confirmed command; the reply word(s).
    std::int32_t query(std::uint16_t code, std::int32_t argument);
    // Command 104: drops whatever is left of a garbled item.
    void resynchronise();
    // Card registers that belong to a firmware module; nullopt / false for the others.
    std::optional<std::uint16_t> readRegister(std::uint16_t number);
    bool writeRegister(std::uint16_t number, std::uint16_t value);

    // Length of one servo cycle, from the last sample-time command.
    std::int64_t sampleTimeMicroseconds() const { return sampleTimeMicroseconds_; }
    // One servo cycle of every axis.
    void servoCycle();
    // Servo cycles run since the last reset.
    std::int64_t cycleCount() const { return cycleCount_; }

    // 0-based axis that the last axis-selection command chose.
    int selectedAxis() const { return selectedAxis_; }
    // The argument of the last accepted command with this code on this axis (0-based).
    std::int32_t storedValue(int axis, std::uint16_t code) const;
    std::uint16_t digitalOutputs() const { return static_cast<std::uint16_t>(cardValue(40)); }
    void setDigitalInputs(std::uint16_t inputs) { digitalInputs_ = inputs; }

    // Adds a command family; the firmware owns it.
    void addModule(std::unique_ptr<FirmwareModule> module);

private:
    static constexpr int kStoredCodes = 256;
    std::int32_t cardValue(std::uint16_t code) const;
    static bool isCardWide(std::uint16_t code);

    int cardType_;
    int selectedAxis_ = 0;
    std::int64_t sampleTimeMicroseconds_ = 0;
    std::int64_t cycleCount_ = 0;
    std::uint16_t digitalInputs_ = 0xFFFF;
    std::array<std::array<std::int32_t, kStoredCodes>, kAxesPerCard> axisValues_{};
    std::array<std::int32_t, kStoredCodes> cardValues_{};
    std::array<std::uint16_t, kAxesPerCard> profileMode_{};
    std::vector<std::unique_ptr<FirmwareModule>> modules_;
};

} // namespace cardsim
