// Which simulated cards exist and how they are built, from "QXSim.ini" in the program's
// directory (sections "Card0" to "Card15") or set by tests.
#pragma once

#include <array>
#include <string>

namespace cardsim {

inline constexpr int kCardSlots = 16;
inline constexpr int kAxesPerCard = 4;

struct SimCardSettings {
    bool present = false;
    int cardType = 1; // 1 servo card, 2 to 4 pulse cards
};

using SimSettings = std::array<SimCardSettings, kCardSlots>;

// Card 0 present as a servo card, the others absent.
SimSettings defaultSimSettings();

// Reads the settings file; a missing file or key keeps the default, a card type outside
// 1..4 is reported on standard error and read as 1.
SimSettings loadSimSettings(const std::string& path);

// The settings file beside the program.
std::string simSettingsPath();

} // namespace cardsim
