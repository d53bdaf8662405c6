// One simulated QX820 card: the driver's side of its requests (command packets with their
// checksum echo, registers, background command sets, the interrupt word) and its firmware.
#pragma once

#include "platform/export.h"

#include "driver_protocol.h"
#include "fault_injection.h"
#include "firmware.h"
#include "sim_settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace cardsim {

class QXPLATFORM_API SimCard {
public:
    SimCard(int cardNumber, const SimCardSettings& settings);

    int cardNumber() const { return cardNumber_; }
    const SimCardSettings& settings() const { return settings_; }
    Firmware& firmware() { return firmware_; }
    FaultInjection& faults() { return faults_; }

    // Runs the servo cycles that fit between the last catch-up and now. Most requests come
    // within the same servo cycle as the one before, with nothing to run: that question is
    // answered here in the header, on every request's way (measured: as a call into the
    // card's file, where the optimiser takes the cycles' loop along, a simulated run costs 4 %
    // more instructions).
    void catchUp(std::int64_t nowMicroseconds) {
        if (lastCycleTime_ >= 0 && nowMicroseconds >= lastCycleTime_ &&
            nowMicroseconds - lastCycleTime_ < firmware_.sampleTimeMicroseconds()) {
            return;
        }
        runCyclesUntil(nowMicroseconds);
    }

    // A command packet's request: the packet read from in, the card caught up with the clock,
    // the packet with its reply written to out. The buffers hold a packet each.
    bool exchangeCommand(const void* in, void* out);
    // The request handlers; false when the request fails. A command packet gets its reply.
    bool handleCommand(CommandPacket& packet);
    bool handleRegister(RegisterPacket& packet);
    bool setBackgroundCommands(const std::uint8_t* block, std::uint32_t size);
    bool readBackgroundResult(std::uint8_t* buffer, std::uint32_t size);
    void setSyncEvent(std::optional<std::uint32_t> handle) { syncEvent_ = handle; }
    // The interrupt status word; reading it clears it.
    std::uint16_t takeInterruptWord();

    // For tests and later firmware parts.
    std::uint16_t registerValue(std::uint16_t number) const;
    void raiseInterrupt(std::uint16_t bits) { interruptWord_ |= bits; }
    std::optional<std::uint32_t> syncEvent() const { return syncEvent_; }

private:
    static void putReply(CommandPacket& packet, std::int32_t reply);
    void runCyclesUntil(std::int64_t nowMicroseconds);
    std::int32_t answerConfirmedCommand(std::uint16_t code, std::int32_t argument);
    // Queries, the reset handshake and resynchronisation.
    std::int32_t answerUnconfirmed(const CommandPacket& packet);
    void hardReset();

    int cardNumber_;
    SimCardSettings settings_;
    Firmware firmware_;
    FaultInjection faults_;
    std::int64_t lastCycleTime_ = -1;
    std::array<std::uint16_t, kRegisterCount> registers_{};
    std::vector<std::uint8_t> backgroundResult_;
    std::optional<std::uint32_t> syncEvent_;
    std::uint16_t interruptWord_ = 0;
};

} // namespace cardsim
