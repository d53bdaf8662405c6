/*
 * Holds the simulated card's outputs, analogue inputs and auxiliary encoders as plain state that
 * setters fill and getters read. A channel or encoder number out of range is ignored on writing
 * and reads as 0.
 */
#include "card_io.h"

#include <cmath>

namespace cardsim {

// Analogue values and encoder velocities are kept; only outputs and encoder positions return to
// their starting values.
void CardIo::reset() {
    outputs_ = kOutputsAtPowerOn;
    for (Encoder& encoder : encoders_) {
        encoder.position = 0.0;
    }
}

std::uint16_t CardIo::analogueInput(int channel) const {
    return channel >= 0 && channel < kAnalogueChannels
               ? analogue_[static_cast<std::size_t>(channel)]
               : 0;
}

void CardIo::setAnalogueInput(int channel, std::uint16_t value) {
    if (channel >= 0 && channel < kAnalogueChannels) {
        analogue_[static_cast<std::size_t>(channel)] = value;
    }
}

void CardIo::setAuxiliaryEncoder(int encoder, std::int64_t position, double velocity) {
    if (isEncoder(encoder)) {
        encoders_[static_cast<std::size_t>(encoder)] = {static_cast<double>(position), velocity};
    }
}

std::int64_t CardIo::auxiliaryPosition(int encoder) const {
    // Rounds halves upwards for both signs: 2.5 gives 3 and -2.5 gives -2.
    return isEncoder(encoder) ? static_cast<std::int64_t>(std::floor(
                                    encoders_[static_cast<std::size_t>(encoder)].position + 0.5))
                              : 0;
}

double CardIo::auxiliaryVelocity(int encoder) const {
    return isEncoder(encoder) ? encoders_[static_cast<std::size_t>(encoder)].velocity : 0.0;
}

} // namespace cardsim
