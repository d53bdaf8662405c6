// The simulated card's signals beside the axes: sixteen digital outputs (a latch), sixteen
// digital inputs, eight analogue inputs and the two auxiliary encoders. Tests set the inputs
// and encoders and read the outputs.
#pragma once

#include "platform/export.h"

#include <array>
#include <cstdint>

namespace cardsim {

inline constexpr int kAnalogueChannels = 8;
// The outputs come up high, as the operator program's output image assumes.
inline constexpr std::uint16_t kOutputsAtPowerOn = 0xFFFF;
inline constexpr int kAuxiliaryEncoders = 2;

class QXPLATFORM_API CardIo {
public:
    explicit CardIo(std::uint16_t inputs = 0xFFFF) : inputs_(inputs) {}

    // Outputs high, encoders at 0; the inputs keep their levels (they are the outside world's).
    void reset();

    std::uint16_t digitalOutputs() const { return outputs_; }
    void setDigitalOutputs(std::uint16_t outputs) { outputs_ = outputs; }
    std::uint16_t digitalInputs() const { return inputs_; }
    void setDigitalInputs(std::uint16_t inputs) { inputs_ = inputs; }
    // Channel 0..7; other channels read 0 and are not set.
    std::uint16_t analogueInput(int channel) const;
    void setAnalogueInput(int channel, std::uint16_t value);

    // Auxiliary encoder 0 or 1: its count and the pulses it moves per servo cycle.
    void setAuxiliaryEncoder(int encoder, std::int64_t position, double velocity);
    std::int64_t auxiliaryPosition(int encoder) const;
    double auxiliaryVelocity(int encoder) const;
    // Encoders move on by their velocities over this many cycles.
    void advance(std::int64_t cycles) {
        for (Encoder& encoder : encoders_) {
            encoder.position += encoder.velocity * static_cast<double>(cycles);
        }
    }
    bool encodersAtRest() const {
        for (const Encoder& encoder : encoders_) {
            if (encoder.velocity != 0.0) {
                return false;
            }
        }
        return true;
    }

private:
    struct Encoder {
        double position = 0.0;
        double velocity = 0.0;
    };
    static bool isEncoder(int encoder) { return encoder >= 0 && encoder < kAuxiliaryEncoders; }

    std::uint16_t outputs_ = kOutputsAtPowerOn;
    std::uint16_t inputs_ = 0xFFFF;
    std::array<std::uint16_t, kAnalogueChannels> analogue_{};
    std::array<Encoder, kAuxiliaryEncoders> encoders_{};
};

} // namespace cardsim
