// Which simulated cards exist and how they are built, from "QXSim.ini" in the program's
// directory (sections "Card0" to "Card15") or set by tests.
#pragma once

#include "platform/card_protocol.h"
#include "platform/export.h"

#include <array>
#include <cstdint>
#include <string>

namespace cardsim {

using qxprotocol::kCardSlots;
inline constexpr int kAxesPerCard = 4;

// Where an axis's switches sit, in pulses of the axis as it stands after power-on.
struct AxisSwitchSettings {
    // A limit switch is active at and beyond its position.
    std::int32_t positiveLimit = 200000;
    std::int32_t negativeLimit = -200000;
    // The home switch is active from its position over its width (upward).
    std::int32_t homePosition = -100000;
    std::int32_t homeWidth = 2000;
    // The encoder index comes every indexSpacing pulses, one of them at indexOffset.
    std::int32_t indexSpacing = 2000;
    std::int32_t indexOffset = 0;
};

struct SimCardSettings {
    bool present = false;
    int cardType = 1; // 1 servo card, 2 to 4 pulse cards
    std::array<AxisSwitchSettings, kAxesPerCard> axes{};
    std::uint16_t digitalInputs = 0xFFFF; // the inputs' levels after power-on
};

using SimSettings = std::array<SimCardSettings, kCardSlots>;

// Card 0 present as a servo card, the others absent.
QXPLATFORM_API SimSettings defaultSimSettings();

// Reads the settings file; a missing file or key keeps the default, a card type outside
// 1..4 is reported on standard error and read as 1. Switch positions come from sections
// "CardN AxisM" (M 1 to 4): PositiveLimit, NegativeLimit, HomePosition, HomeWidth,
// IndexSpacing, IndexOffset; a negative limit above the positive one, a width below 1 or a
// spacing below 1 is reported and keeps the default. [CardN] DigitalInputs sets the inputs.
QXPLATFORM_API SimSettings loadSimSettings(const std::string& path);

// The settings file beside the program.
QXPLATFORM_API std::string simSettingsPath();

} // namespace cardsim
