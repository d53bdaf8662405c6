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

// Whether a buffer of this size holds a T.
template <typename T> bool holds(const void* buffer, std::uint32_t size) {
    return buffer != nullptr && size >= sizeof(T);
}

// Whether a request carries a T in and has room for it to come back.
template <typename T>
bool exchanges(const void* in, std::uint32_t inSize, const void* out, std::uint32_t outSize) {
    return holds<T>(in, inSize) && holds<T>(out, outSize);
}

// What the log keeps of a request as it came: a command packet's words, a register request's
// register, direction and data word, the event handle handed over.
LoggedRequest describeRequest(int card, std::uint32_t code, const void* in, std::uint32_t inSize) {
    LoggedRequest entry;
    entry.card = card;
    entry.ioctlCode = code;
    if (code == kIoctlCommand && holds<CommandPacket>(in, inSize)) {
        CommandPacket packet;
        std::memcpy(&packet, in, sizeof packet);
        entry.code = packet.code;
        entry.argument = packet.argument;
        entry.argWords = packet.argWords;
        entry.replyWords = packet.replyWords;
    } else if (code == kIoctlRegister && holds<RegisterPacket>(in, inSize)) {
        RegisterPacket packet;
        std::memcpy(&packet, in, sizeof packet);
        entry.code = packet.registerNumber;
        entry.argWords = packet.direction;
        entry.argument = packet.data;
    } else if (code == kIoctlSetSyncEvent && holds<std::uint32_t>(in, inSize)) {
        std::uint32_t handle = 0;
        std::memcpy(&handle, in, sizeof handle);
        entry.argument = static_cast<std::int32_t>(handle);
    }
    return entry;
}

// What went back, once the card has answered: the reply field of a command packet, the data
// word of a register request, the interrupt word. Read only where the card wrote it.
void noteReply(LoggedRequest& entry, const void* in, std::uint32_t inSize, const void* out,
               std::uint32_t outSize) {
    if (entry.ioctlCode == kIoctlCommand && exchanges<CommandPacket>(in, inSize, out, outSize)) {
        CommandPacket packet;
        std::memcpy(&packet, out, sizeof packet);
        entry.reply = packet.reply;
    } else if (entry.ioctlCode == kIoctlRegister &&
               exchanges<RegisterPacket>(in, inSize, out, outSize)) {
        RegisterPacket packet;
        std::memcpy(&packet, out, sizeof packet);
        entry.reply = packet.data;
    } else if (entry.ioctlCode == kIoctlGetIntr && holds<std::uint16_t>(out, outSize)) {
        std::uint16_t word = 0;
        std::memcpy(&word, out, sizeof word);
        entry.reply = word;
    }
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
        return observeRequest(deviceId, simCard, code, in, inSize, out, outSize, bytesReturned);
    }
    return serve(simCard, code, in, inSize, out, outSize, bytesReturned);
}

bool Simulator::observeRequest(int deviceId, SimCard& simCard, std::uint32_t code, const void* in,
                               std::uint32_t inSize, void* out, std::uint32_t outSize,
                               std::uint32_t* bytesReturned) {
    // Read before the request: a packet's reply goes back into the buffer it came in.
    LoggedRequest entry = describeRequest(deviceId, code, in, inSize);
    if (simCard.faults().failedRequests > 0) {
        --simCard.faults().failedRequests;
        *bytesReturned = 0;
        entry.succeeded = false;
    } else {
        entry.succeeded = serve(simCard, code, in, inSize, out, outSize, bytesReturned);
        noteReply(entry, in, inSize, out, outSize);
    }
    log_.add(entry);
    return entry.succeeded;
}

bool Simulator::serve(SimCard& simCard, std::uint32_t code, const void* in, std::uint32_t inSize,
                      void* out, std::uint32_t outSize, std::uint32_t* bytesReturned) {
    // Nearly every request is a command packet: it is asked for first.
    if (code == kIoctlCommand && exchanges<CommandPacket>(in, inSize, out, outSize)) {
        *bytesReturned = sizeof(CommandPacket);
        return simCard.exchangeCommand(in, out);
    }
    *bytesReturned = 0;
    return serveDriverRequest(simCard, code, in, inSize, out, outSize, bytesReturned);
}

bool Simulator::serveDriverRequest(SimCard& simCard, std::uint32_t code, const void* in,
                                   std::uint32_t inSize, void* out, std::uint32_t outSize,
                                   std::uint32_t* bytesReturned) {
    simCard.catchUp(qxplatform::nowMicroseconds());
    switch (code) {
    case kIoctlRegister: {
        if (!exchanges<RegisterPacket>(in, inSize, out, outSize)) {
            return false;
        }
        RegisterPacket packet;
        std::memcpy(&packet, in, sizeof packet);
        const bool handled = simCard.handleRegister(packet);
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
        std::optional<std::uint32_t> handle;
        if (holds<std::uint32_t>(in, inSize)) {
            std::uint32_t word = 0;
            std::memcpy(&word, in, sizeof word);
            handle = word;
        }
        simCard.setSyncEvent(handle);
        return true;
    }
    case kIoctlGetIntr: {
        if (!holds<std::uint16_t>(out, outSize)) {
            return false;
        }
        const std::uint16_t word = simCard.takeInterruptWord();
        std::memcpy(out, &word, sizeof word);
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
