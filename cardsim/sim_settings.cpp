/*
 * Builds the settings of all card slots by laying an INI file over built-in defaults.
 * loadSimSettings() reads the card sections first and the axis sections after them; an absent
 * section leaves its part unchanged, and an absent key takes the fallback passed along with it.
 * Card types and switch layouts that cannot be used are reported on standard error and replaced.
 */
#include "sim_settings.h"

#include "platform/ini_file.h"
#include "platform/program_directory.h"

#include <cstdio>

namespace cardsim {
namespace {

std::int32_t readPosition(const qxplatform::IniFile& file, const std::string& section,
                          const char* key, std::int32_t fallback) {
    return static_cast<std::int32_t>(file.readInteger(section, key, fallback));
}

// The switches of one axis from its section; an impossible layout keeps the defaults.
AxisSwitchSettings loadAxisSwitches(const qxplatform::IniFile& file, const std::string& path,
                                    const std::string& section) {
    const AxisSwitchSettings defaults;
    AxisSwitchSettings axis;
    axis.positiveLimit = readPosition(file, section, "PositiveLimit", defaults.positiveLimit);
    axis.negativeLimit = readPosition(file, section, "NegativeLimit", defaults.negativeLimit);
    axis.homePosition = readPosition(file, section, "HomePosition", defaults.homePosition);
    axis.homeWidth = readPosition(file, section, "HomeWidth", defaults.homeWidth);
    axis.indexSpacing = readPosition(file, section, "IndexSpacing", defaults.indexSpacing);
    axis.indexOffset = readPosition(file, section, "IndexOffset", defaults.indexOffset);
    // The limits must be in order, and width and spacing at least 1. One bad value discards the
    // whole section, including its valid keys, so that no mixture of file and default values
    // arises.
    if (axis.negativeLimit >= axis.positiveLimit || axis.homeWidth < 1 || axis.indexSpacing < 1) {
        std::fprintf(stderr, "%s: [%s]: switch layout is not possible, using the defaults\n",
                     path.c_str(), section.c_str());
        return defaults;
    }
    return axis;
}

} // namespace

SimSettings defaultSimSettings() {
    SimSettings settings{};
    // The other slots keep their initial state, which is absent.
    settings[0].present = true;
    return settings;
}

SimSettings loadSimSettings(const std::string& path) {
    SimSettings settings = defaultSimSettings();
    const qxplatform::IniFile file(path);
    const qxplatform::IniDocument document = file.load();
    for (int card = 0; card < kCardSlots; ++card) {
        const std::string section = "Card" + std::to_string(card);
        if (!document.hasSection(section)) {
            continue;
        }
        SimCardSettings& slot = settings[static_cast<std::size_t>(card)];
        // The fallback is the slot's default, so a section without this key leaves card 0 present
        // and any other card absent.
        slot.present = file.readBool(section, "Present", slot.present);
        const int type = file.readInteger(section, "Type", slot.cardType);
        if (type < 1 || type > 4) {
            std::fprintf(stderr, "%s: card %d: type %d is not 1 to 4, using 1\n", path.c_str(),
                         card, type);
            slot.cardType = 1;
        } else {
            slot.cardType = type;
        }
        // Only the low 16 bits are kept: 65537 becomes 1.
        slot.digitalInputs = static_cast<std::uint16_t>(
            file.readInteger(section, "DigitalInputs", slot.digitalInputs) & 0xFFFF);
    }
    // A pass of its own, so an axis section counts even when its card has no section.
    for (int card = 0; card < kCardSlots; ++card) {
        for (int axis = 0; axis < kAxesPerCard; ++axis) {
            // Axes are numbered from 1 in the file but from 0 in the array: "Card2 Axis1" fills
            // axes[0] of slot 2.
            const std::string section =
                "Card" + std::to_string(card) + " Axis" + std::to_string(axis + 1);
            if (document.hasSection(section)) {
                settings[static_cast<std::size_t>(card)].axes[static_cast<std::size_t>(axis)] =
                    loadAxisSwitches(file, path, section);
            }
        }
    }
    return settings;
}

std::string simSettingsPath() {
    return qxplatform::programFilePath("QXSim.ini");
}

} // namespace cardsim
