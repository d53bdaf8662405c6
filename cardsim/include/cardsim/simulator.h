// The simulated driver for all sixteen card slots. It registers itself with the platform's
// device requests for "\\.\QX820S00" to "\\.\QX820S0f", so that the card library opens it
// like the real card. Tests reach its cards, request log and faults through simulator().
#pragma once

#include "platform/export.h"

#include "platform/device_requests.h"
#include "request_log.h"
#include "sim_card.h"
#include "sim_settings.h"

#include <array>
#include <memory>

namespace cardsim {

class QXPLATFORM_API Simulator final : public qxplatform::DeviceDriver {
public:
    Simulator();

    // Rebuilds every card from these settings: cards lose their state and open devices
    // are closed (their handles fail from then on). The log and its setting are kept.
    void configure(const SimSettings& settings);
    const SimSettings& settings() const { return settings_; }

    // The card in a slot, present or not; nullptr outside 0..15.
    SimCard* card(int cardNumber);
    RequestLog& log() { return log_; }
    bool isOpen(int cardNumber) const;

    bool servesDevice(const std::string& name) const override;
    int openDevice(const std::string& name) override;
    // Every request to a card takes one way (serve()); while the log is on or a request
    // failure is due, observeRequest() wraps that way in the failure and the record.
    bool control(int deviceId, std::uint32_t code, const void* in, std::uint32_t inSize, void* out,
                 std::uint32_t outSize, std::uint32_t* bytesReturned) override;
    void closeDevice(int deviceId) override;

private:
    // The card catches up with the clock and answers the request.
    static bool serve(SimCard& card, std::uint32_t code, const void* in, std::uint32_t inSize,
                      void* out, std::uint32_t outSize, std::uint32_t* bytesReturned);
    // The driver requests other than command packets (and a command packet that does not fit
    // its buffers, which fails).
    static bool serveDriverRequest(SimCard& card, std::uint32_t code, const void* in,
                                   std::uint32_t inSize, void* out, std::uint32_t outSize,
                                   std::uint32_t* bytesReturned);
    bool observeRequest(int deviceId, SimCard& card, std::uint32_t code, const void* in,
                        std::uint32_t inSize, void* out, std::uint32_t outSize,
                        std::uint32_t* bytesReturned);

    SimSettings settings_;
    std::array<std::unique_ptr<SimCard>, kCardSlots> cards_;
    std::array<bool, kCardSlots> open_{};
    RequestLog log_;
};

// The process's simulator, built on first use from the settings file beside the program.
QXPLATFORM_API Simulator& simulator();

} // namespace cardsim
