/*
 * Serves the registers of the memory port, the loader handshake and the interrupt control, and
 * feeds the data log from the servo cycle. Writing 0 to the handshake register begins a wait in
 * which commands are refused, queries give 0 and cycles do nothing, until a program word at
 * address 0 is complete. Outside the wait, a cycle logs the spy's sample when one is due or, with
 * the spy off, a running counter.
 */
#include "dsp_module.h"

#include "firmware.h"

#include "platform/card_protocol.h"

namespace cardsim {

using namespace qxprotocol;

namespace {

constexpr std::uint16_t kProgramStartAddress = 0;

} // namespace

// False refuses the command for the whole card, while an empty result passes it on to whoever is
// asked next.
std::optional<bool> DspModule::execute(std::uint16_t code, std::int32_t argument) {
    if (loaderWaiting_) {
        return false;
    }
    // Only the spy's two codes concern this module; every other command leaves the spy as it is.
    if (firmware_ != nullptr && (code == codes::kSetSpyItem || code == codes::kSetTime)) {
        observeSpyCommand(code, argument);
    }
    return std::nullopt;
}

// The spy's two codes are axis settings too: the axis keeps their arguments as well.
void DspModule::observeSpyCommand(std::uint16_t code, std::int32_t argument) {
    // The earlier state is kept so that just a change from on to off stops the log; a command that
    // finds the spy off leaves a log of counter values running.
    const bool spyWasOn = spy_.isOn();
    if (code == codes::kSetSpyItem) {
        spy_.chooseItems(argument);
    }
    if (code == codes::kSetTime && spy_.switchOn(argument)) {
        dataLog_.restart();
    }
    if (spyWasOn && !spy_.isOn()) {
        dataLog_.stop(); // no cycle counts after the samples
    }
}

std::optional<std::int32_t> DspModule::query(std::uint16_t, std::int32_t) {
    if (loaderWaiting_) {
        return 0;
    }
    return std::nullopt;
}

std::optional<std::uint16_t> DspModule::readRegister(std::uint16_t number) {
    switch (number) {
    case kRegisterLoaderHandshake: return loaderWaiting_ ? kLoaderWaiting : kFirmwareRunning;
    case kRegisterDspAddress: return memory_.addressRegister();
    case kRegisterDspData: return memory_.readData();
    case kRegisterInterruptControl: return interruptControl_;
    default: return std::nullopt;
    }
}

bool DspModule::writeRegister(std::uint16_t number, std::uint16_t value) {
    switch (number) {
    case kRegisterLoaderHandshake:
        if (value == 0) {
            loaderWaiting_ = true;
        }
        return true;
    case kRegisterDspAddress: memory_.selectAddress(value); return true;
    case kRegisterDspData:
        // An empty result never equals an address, so data words and upper parts do not end the
        // wait.
        if (memory_.writeData(value) == kProgramStartAddress) {
            loaderWaiting_ = false;
        }
        return true;
    case kRegisterInterruptControl: interruptControl_ = value; return true;
    default: return false;
    }
}

void DspModule::servoCycle() {
    if (loaderWaiting_) {
        return;
    }
    if (spy_.isOn()) {
        if (spy_.sampleDue()) {
            AxisSignalSpy::Sample words{};
            const std::size_t count = spy_.takeSample(firmware_->axis(spy_.axis()), words);
            dataLog_.recordSample(words.data(), static_cast<std::uint16_t>(count));
        }
        // Leaves even when no sample was due, so that counter values do not get in between the
        // spy's samples.
        return;
    }
    dataLog_.record(nextSample_++);
}

bool DspModule::quiescent() const {
    return loaderWaiting_ || !dataLog_.takesWords();
}

// The port goes back to address 0, but the memory's words stay, the log's flag and counts among
// them.
void DspModule::reset() {
    memory_.resetPort();
    loaderWaiting_ = false;
    interruptControl_ = 0;
    nextSample_ = 0;
    spy_.reset();
}

} // namespace cardsim
