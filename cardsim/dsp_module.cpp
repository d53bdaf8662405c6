#include "dsp_module.h"

namespace cardsim {
namespace {

constexpr std::uint16_t kProgramStartAddress = 0;

} // namespace

std::optional<bool> DspModule::execute(std::uint16_t, std::int32_t) {
    if (loaderWaiting_) {
        return false;
    }
    return std::nullopt;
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
        if (memory_.writeData(value) == kProgramStartAddress) {
            loaderWaiting_ = false;
        }
        return true;
    case kRegisterInterruptControl: interruptControl_ = value; return true;
    default: return false;
    }
}

void DspModule::servoCycle() {
    if (!loaderWaiting_) {
        dataLog_.record(nextSample_++);
    }
}

bool DspModule::quiescent() const { return loaderWaiting_ || !dataLog_.takesWords(); }

void DspModule::reset() {
    memory_.resetPort();
    loaderWaiting_ = false;
    interruptControl_ = 0;
    nextSample_ = 0;
}

} // namespace cardsim
