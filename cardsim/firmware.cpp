#include "firmware.h"

#include "driver_protocol.h"
#include "dsp_module.h"
#include "firmware_codes.h"

#include <algorithm>
#include <utility>

namespace cardsim {
namespace {

constexpr std::int32_t kFirmwareVersion = 0x00020100;
constexpr std::int64_t kDefaultSampleTime = 200;
// The sample-time command carries the time in units of 1/32.768 µs in its low half.
constexpr double kSampleTimeUnitsPerMicrosecond = 32.768;

// Getter code and the setter code whose argument it reads back.
constexpr std::pair<std::uint16_t, std::uint16_t> kGetterSources[] = {
    {160, 64}, {161, 65}, {162, 66}, {163, 67}, {164, 68}, {165, 69}, {168, 72},
    {169, 73}, {170, 74}, {171, 75}, {172, 76}, {173, 77}, {174, 78}, {175, 79},
    {176, 80}, {177, 81}, {178, 82}, {56, 33},  {58, 38},  {194, 65},
};

// Codes of the confirmed commands this firmware carries out.
bool isKnownCommand(std::uint16_t code) {
    return code == 1 || code == 2 || (code >= 4 && code <= 18) || (code >= 22 && code <= 30) ||
           code == 32 || code == 33 || (code >= 35 && code <= 38) || code == 40 ||
           code == 42 || code == 43 || code == 44 || code == 45 ||
           (code >= 47 && code <= 51) || (code >= 64 && code <= 84) || code == 86 ||
           code == 87;
}

// The mode word's profile field for each profile-selection command.
std::uint16_t profileModeOf(std::uint16_t code) {
    switch (code) {
    case codes::kPrflV: return 1;
    case codes::kPrflS: return 2;
    case codes::kPrflG: return 3;
    default: return 0;
    }
}

} // namespace

Firmware::Firmware(int cardType) : cardType_(cardType) {
    addModule(std::make_unique<DspModule>());
    reset();
}

void Firmware::addModule(std::unique_ptr<FirmwareModule> module) {
    modules_.push_back(std::move(module));
}

void Firmware::resynchronise() {
    for (auto& module : modules_) {
        module->resynchronise();
    }
}

void Firmware::servoCycle() {
    ++cycleCount_;
    for (auto& module : modules_) {
        module->servoCycle();
    }
}

std::optional<std::uint16_t> Firmware::readRegister(std::uint16_t number) {
    for (auto& module : modules_) {
        if (auto value = module->readRegister(number)) {
            return value;
        }
    }
    return std::nullopt;
}

bool Firmware::writeRegister(std::uint16_t number, std::uint16_t value) {
    for (auto& module : modules_) {
        if (module->writeRegister(number, value)) {
            return true;
        }
    }
    return false;
}

void Firmware::reset() {
    for (auto& module : modules_) {
        module->reset();
    }
    selectedAxis_ = 0;
    cycleCount_ = 0;
    sampleTimeMicroseconds_ = kDefaultSampleTime;
    for (auto& values : axisValues_) {
        values.fill(0);
    }
    cardValues_.fill(0);
    profileMode_.fill(0);
    cardValues_[codes::kSetSmplTm] =
        static_cast<std::int32_t>(kDefaultSampleTime * kSampleTimeUnitsPerMicrosecond);
}

bool Firmware::isCardWide(std::uint16_t code) {
    return code == codes::kSetIntrTm || code == codes::kExOpt || code == codes::kSetSmplTm ||
           code == codes::kLmtSns || code == codes::kEncSns;
}

std::int32_t Firmware::cardValue(std::uint16_t code) const { return cardValues_[code]; }

std::int32_t Firmware::storedValue(int axis, std::uint16_t code) const {
    if (code >= kStoredCodes) {
        return 0;
    }
    if (isCardWide(code)) {
        return cardValues_[code];
    }
    return axisValues_[static_cast<std::size_t>(std::clamp(axis, 0, kAxesPerCard - 1))][code];
}

bool Firmware::execute(std::uint16_t code, std::int32_t argument) {
    for (auto& module : modules_) {
        if (const auto accepted = module->execute(code, argument)) {
            return *accepted;
        }
    }
    if (!isKnownCommand(code)) {
        return false;
    }
    if (code >= codes::kAxis1 && code <= codes::kAxis4) {
        selectedAxis_ = code - codes::kAxis1;
        return true;
    }
    if (code == codes::kPrflT || code == codes::kPrflS || code == codes::kPrflV ||
        code == codes::kPrflG) {
        profileMode_[static_cast<std::size_t>(selectedAxis_)] = profileModeOf(code);
    }
    if (code == codes::kSetSmplTm) {
        const auto units = static_cast<std::uint16_t>(argument & 0xFFFF);
        if (units == 0) {
            return false;
        }
        sampleTimeMicroseconds_ = std::max<std::int64_t>(
            1, static_cast<std::int64_t>(units / kSampleTimeUnitsPerMicrosecond + 0.5));
    }
    if (isCardWide(code)) {
        cardValues_[code] = argument;
    } else {
        axisValues_[static_cast<std::size_t>(selectedAxis_)][code] = argument;
    }
    return true;
}

std::int32_t Firmware::query(std::uint16_t code, std::int32_t argument) {
    for (auto& module : modules_) {
        if (const auto reply = module->query(code, argument)) {
            return *reply;
        }
    }
    const auto axis = static_cast<std::size_t>(selectedAxis_);
    switch (code) {
    case codes::kReset: return static_cast<std::int32_t>(kCardIdentityWord);
    case codes::kGetVrsn: return kFirmwareVersion;
    case codes::kGetSts: return selectedAxis_ << 12;
    case codes::kGetMode: return profileMode_[axis] << 11;
    case codes::kExInpt: return digitalInputs_;
    case codes::kGetSmplTm: return cardValues_[codes::kSetSmplTm] & 0xFFFF;
    default: break;
    }
    for (const auto& [getter, setter] : kGetterSources) {
        if (getter == code) {
            return storedValue(selectedAxis_, setter);
        }
    }
    return 0;
}

} // namespace cardsim
