// The firmware module of the DSP's memories and loader: program and data memory behind
// registers 8 and 10, the loader handshake on register 6, the interrupt-control register 12
// and the data log the firmware records into every servo cycle: a running count of cycles, or,
// while the signal spy is on, samples of the spied axis (axis_signal_spy.h).
//
// Writing 0 to register 6 stops the firmware and starts its loader: commands are refused and
// the reset command gets no identity word until the lower part of program word 0 is written,
// which starts the loaded program. The memories keep their words through a hard reset, so a
// loaded image stays until the next load.
#pragma once

#include "axis_signal_spy.h"
#include "platform/export.h"

#include "dsp_data_log.h"
#include "dsp_memory.h"
#include "firmware_module.h"
#include "platform/card_protocol.h"

#include <cstdint>

namespace cardsim {

using qxprotocol::kRegisterDspAddress;
using qxprotocol::kRegisterDspData;
using qxprotocol::kRegisterInterruptControl;
using qxprotocol::kRegisterLoaderHandshake;

// What register 6 reads: the loader waits for an image, or the firmware runs.
using qxprotocol::kFirmwareRunning;
using qxprotocol::kLoaderWaiting;

class Firmware;

class QXPLATFORM_API DspModule final : public FirmwareModule {
public:
    // firmware: the card whose axes the spy samples (nullptr: no spy).
    explicit DspModule(Firmware* firmware = nullptr) : firmware_(firmware), dataLog_(memory_) {}

    std::optional<bool> execute(std::uint16_t code, std::int32_t argument) override;
    std::optional<std::int32_t> query(std::uint16_t code, std::int32_t argument) override;
    std::optional<std::uint16_t> readRegister(std::uint16_t number) override;
    bool writeRegister(std::uint16_t number, std::uint16_t value) override;
    void servoCycle() override;
    // Idle while the loader waits or the data log takes no words, so idle hours are skipped.
    bool quiescent() const override;
    void reset() override;
    // While the loader waits every command is refused.
    bool loaderWaiting() const { return loaderWaiting_; }

private:
    // The spy's commands: choosing what it samples and switching it on or off.
    void observeSpyCommand(std::uint16_t code, std::int32_t argument);

    Firmware* firmware_;
    AxisSignalSpy spy_;
    DspMemory memory_;
    DspDataLog dataLog_;
    bool loaderWaiting_ = false;
    std::uint16_t interruptControl_ = 0;
    // The word the data log records next: a running count of servo cycles.
    std::uint16_t nextSample_ = 0;
};

} // namespace cardsim
