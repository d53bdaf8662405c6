#include "simulator.h"

#include "platform/card_protocol.h"
#include "platform/clock.h"

#include <cstring>

namespace cardsim {
namespace {

// The card number in "\\.\QX820Snn" (two lower-case hexadecimal digits), or -1.
int cardNumberOf(const std::string& name) {
    const std::size_t prefixLength = sizeof qxprotocol::kDeviceNamePrefix - 1;
    if (name.size() != prefixLength + 2 ||
        name.compare(0, prefixLength, qxprotocol::kDeviceNamePrefix) != 0) {
        return -1;
    }
    int number = 0;
    for (std::size_t i = prefixLength; i < name.size(); ++i) {
        const char digit = name[i];
        int value = 0;
        if (digit >= '0' && digit <= '9') {
            value = digit - '0';
        } else if (digit >= 'a' && digit <= 'f') {
            value = digit - 'a' + 10;
        } else {
            return -1;
        }
        number = number * 16 + value;
    }
    return number < kCardSlots ? number : -1;
}

} // namespace

Simulator::Simulator() {
    configure(loadSimSettings(simSettingsPath()));
}

void Simulator::configure(const SimSettings& settings) {
    settings_ = settings;
    for (int slot = 0; slot < kCardSlots; ++slot) {
        cards_[static_cast<std::size_t>(slot)] =
            std::make_unique<SimCard>(slot, settings[static_cast<std::size_t>(slot)]);
    }
    open_.fill(false);
}

SimCard* Simulator::card(int cardNumber) {
    if (cardNumber < 0 || cardNumber >= kCardSlots) {
        return nullptr;
    }
    return cards_[static_cast<std::size_t>(cardNumber)].get();
}

bool Simulator::isOpen(int cardNumber) const {
    return cardNumber >= 0 && cardNumber < kCardSlots &&
           open_[static_cast<std::size_t>(cardNumber)];
}

bool Simulator::servesDevice(const std::string& name) const {
    return name.compare(0, sizeof qxprotocol::kDeviceNamePrefix - 1,
                        qxprotocol::kDeviceNamePrefix) == 0;
}

int Simulator::openDevice(const std::string& name) {
    const int cardNumber = cardNumberOf(name);
    if (cardNumber < 0) {
        return -1;
    }
    const auto slot = static_cast<std::size_t>(cardNumber);
    // The device is opened without sharing: a second open fails until the first is closed.
    if (!settings_[slot].present || open_[slot]) {
        return -1;
    }
    open_[slot] = true;
    cards_[slot]->catchUp(qxplatform::nowMicroseconds());
    return cardNumber;
}

void Simulator::closeDevice(int deviceId) {
    if (deviceId >= 0 && deviceId < kCardSlots) {
        open_[static_cast<std::size_t>(deviceId)] = false;
    }
}

bool Simulator::control(int deviceId, std::uint32_t code, const void* in, std::uint32_t inSize,
                        void* out, std::uint32_t outSize, std::uint32_t* bytesReturned) {
    if (!isOpen(deviceId)) {
        return false;
    }
    SimCard& simCard = *cards_[static_cast<std::size_t>(deviceId)];
    if (log_.enabled() || simCard.faults().failedRequests != 0) {
        return controlRecorded(deviceId, simCard, code, in, inSize, out, outSize, bytesReturned);
    }
    // The usual request: nothing to record and no fault to show. (The card library's command
    // packets come in place, through controlInPlace.)
    *bytesReturned = 0;
    simCard.catchUp(qxplatform::nowMicroseconds());
    LoggedRequest unrecorded;
    return dispatch(simCard, code, in, inSize, out, outSize, bytesReturned, unrecorded);
}

bool Simulator::controlInPlace(int deviceId, std::uint32_t code, void* buffer, std::uint32_t size) {
    // A command packet that is neither recorded nor meets a fault goes straight to the card;
    // every other request takes the general way.
    if (code == kIoctlCommand && buffer != nullptr && size >= sizeof(CommandPacket) &&
        isOpen(deviceId) && !log_.enabled()) {
        SimCard& simCard = *cards_[static_cast<std::size_t>(deviceId)];
        if (simCard.faults().failedRequests == 0) {
            simCard.catchUp(qxplatform::nowMicroseconds());
            std::uint32_t bytesReturned = 0;
            CommandPacket packet;
            return exchangeCommandPacket(simCard, buffer, buffer, &bytesReturned, packet);
        }
    }
    std::uint32_t bytesReturned = 0;
    return control(deviceId, code, buffer, size, buffer, size, &bytesReturned);
}

bool Simulator::controlRecorded(int deviceId, SimCard& simCard, std::uint32_t code, const void* in,
                                std::uint32_t inSize, void* out, std::uint32_t outSize,
                                std::uint32_t* bytesReturned) {
    LoggedRequest entry;
    entry.card = deviceId;
    entry.ioctlCode = code;
    *bytesReturned = 0;
    bool succeeded = false;
    if (simCard.faults().failedRequests > 0) {
        --simCard.faults().failedRequests;
        if (code == kIoctlCommand && in != nullptr && inSize >= sizeof(CommandPacket)) {
            CommandPacket packet{};
            std::memcpy(&packet, in, sizeof packet);
            entry.code = packet.code;
            entry.argument = packet.argument;
        }
    } else {
        simCard.catchUp(qxplatform::nowMicroseconds());
        succeeded = dispatch(simCard, code, in, inSize, out, outSize, bytesReturned, entry);
    }
    entry.succeeded = succeeded;
    if (log_.enabled()) {
        log_.add(entry);
    }
    return succeeded;
}

bool Simulator::fitsCommandPacket(const void* in, std::uint32_t inSize, const void* out,
                                  std::uint32_t outSize) {
    return in != nullptr && out != nullptr && inSize >= sizeof(CommandPacket) &&
           outSize >= sizeof(CommandPacket);
}

bool Simulator::exchangeCommandPacket(SimCard& simCard, const void* in, void* out,
                                      std::uint32_t* bytesReturned, CommandPacket& packet) {
    std::memcpy(&packet, in, sizeof packet);
    const bool handled = simCard.handleCommand(packet);
    std::memcpy(out, &packet, sizeof packet);
    *bytesReturned = sizeof packet;
    return handled;
}

bool Simulator::dispatch(SimCard& simCard, std::uint32_t code, const void* in, std::uint32_t inSize,
                         void* out, std::uint32_t outSize, std::uint32_t* bytesReturned,
                         LoggedRequest& entry) {
    switch (code) {
    case kIoctlCommand: {
        if (!fitsCommandPacket(in, inSize, out, outSize)) {
            return false;
        }
        // The card answers in the reply field only; the rest is logged as it came.
        CommandPacket packet;
        const bool handled = exchangeCommandPacket(simCard, in, out, bytesReturned, packet);
        entry.code = packet.code;
        entry.argument = packet.argument;
        entry.argWords = packet.argWords;
        entry.replyWords = packet.replyWords;
        entry.reply = packet.reply;
        return handled;
    }
    case kIoctlRegister: {
        if (in == nullptr || out == nullptr || inSize < sizeof(RegisterPacket) ||
            outSize < sizeof(RegisterPacket)) {
            return false;
        }
        RegisterPacket packet{};
        std::memcpy(&packet, in, sizeof packet);
        entry.code = packet.registerNumber;
        entry.argWords = packet.direction;
        entry.argument = packet.data;
        const bool handled = simCard.handleRegister(packet);
        entry.reply = packet.data;
        std::memcpy(out, &packet, sizeof packet);
        *bytesReturned = sizeof packet;
        return handled;
    }
    case kIoctlSetBgCommands:
        return simCard.setBackgroundCommands(static_cast<const std::uint8_t*>(in), inSize);
    case kIoctlGetBgResult:
        *bytesReturned = outSize;
        return simCard.readBackgroundResult(static_cast<std::uint8_t*>(out), outSize);
    case kIoctlSetSyncEvent: {
        if (in != nullptr && inSize >= sizeof(std::uint32_t)) {
            std::uint32_t handle = 0;
            std::memcpy(&handle, in, sizeof handle);
            entry.argument = static_cast<std::int32_t>(handle);
            simCard.setSyncEvent(handle);
        } else {
            simCard.setSyncEvent(std::nullopt);
        }
        return true;
    }
    case kIoctlGetIntr: {
        if (out == nullptr || outSize < sizeof(std::uint16_t)) {
            return false;
        }
        const std::uint16_t word = simCard.takeInterruptWord();
        std::memcpy(out, &word, sizeof word);
        entry.reply = word;
        *bytesReturned = sizeof word;
        return true;
    }
    default: return false;
    }
}

Simulator& simulator() {
    static Simulator instance;
    return instance;
}

namespace {

// The simulated cards are the program's default cards: they take their device names as
// soon as the library is loaded.
struct SimulatorRegistration {
    SimulatorRegistration() { qxplatform::registerDeviceDriver(&simulator()); }
};
const SimulatorRegistration registration;

} // namespace

} // namespace cardsim
