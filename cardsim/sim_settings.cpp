#include "sim_settings.h"

#include "platform/ini_file.h"
#include "platform/program_directory.h"

#include <cstdio>

namespace cardsim {

SimSettings defaultSimSettings() {
    SimSettings settings{};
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
        slot.present = file.readBool(section, "Present", slot.present);
        const int type = file.readInteger(section, "Type", slot.cardType);
        if (type < 1 || type > 4) {
            std::fprintf(stderr, "%s: card %d: type %d is not 1 to 4, using 1\n", path.c_str(),
                         card, type);
            slot.cardType = 1;
        } else {
            slot.cardType = type;
        }
    }
    return settings;
}

std::string simSettingsPath() { return qxplatform::programFilePath("QXSim.ini"); }

} // namespace cardsim
