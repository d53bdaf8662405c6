// The simulated card's DSP firmware: carries out confirmed commands, answers queries and
// runs the servo cycle of its four axes (axis.h) and its firmware modules. It also records
// the argument of every accepted command, so that tests can see what reached the card.
#pragma once

#include "platform/export.h"

#include "axis.h"
#include "card_io.h"
#include "coordinated_motion.h"
#include "dsp_module.h"
#include "firmware_module.h"
#include "interrupt_source.h"
#include "sim_settings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace cardsim {

class QXPLATFORM_API Firmware {
public:
    explicit Firmware(int cardType);
    explicit Firmware(const SimCardSettings& settings);
    ~Firmware();

    int cardType() const { return cardType_; }
    // Back to the state after power-on (hard reset, reset handshake); the axes stay where
    // they physically are, with their counters at 0.
    void reset();

    // A confirmed command; false refuses it (the card answers 0).
    bool execute(std::uint16_t code, std::int32_t argument);
    // A request that is not a confirmed command; the reply word(s).
    std::int32_t query(std::uint16_t code, std::int32_t argument);
    // Command 104: drops whatever is left of a garbled item.
    void resynchronise();
    // Card registers that belong to a firmware module; nullopt / false for the others.
    std::optional<std::uint16_t> readRegister(std::uint16_t number);
    bool writeRegister(std::uint16_t number, std::uint16_t value);

    // Length of one servo cycle, from the last sample-time command.
    std::int64_t sampleTimeMicroseconds() const { return sampleTimeMicroseconds_; }
    // One servo cycle: the modules' beforeAxesCycle(), the axes (gear followers after the
    // others), then the modules' servoCycle().
    void servoCycle();
    // This many servo cycles; while the whole card is at rest they pass in one step.
    void runCycles(std::int64_t cycles);
    // Whether the whole card is at rest: further cycles would change nothing but the counts.
    bool isQuiescent() const;
    // Servo cycles run since the last reset.
    std::int64_t cycleCount() const { return cycleCount_; }

    // 0-based axis that the last axis-selection command chose.
    int selectedAxis() const { return selectedAxis_; }
    // The axes, 0..3, for firmware modules (coordinated motion) and tests.
    Axis& axis(int index) { return axes_[static_cast<std::size_t>(index)]; }
    static constexpr int axisCount() { return kAxesPerCard; }
    // The argument of the last accepted command with this code on this axis (0-based).
    std::int32_t storedValue(int axis, std::uint16_t code) const;

    // The card's signals (tests set inputs and read outputs here).
    CardIo& io() { return io_; }
    std::uint16_t digitalOutputs() const { return io_.digitalOutputs(); }
    void setDigitalInputs(std::uint16_t inputs) { io_.setDigitalInputs(inputs); }
    // Where an axis's switches sit (0-based axis).
    void setSwitchSettings(int axis, const AxisSwitchSettings& settings);
    // The interrupt bits raised since the last call (the driver's interrupt word).
    std::uint16_t takeInterrupts() { return interrupts_.take(); }

    // Adds a command family after the card's own two (the DSP module and the coordinated
    // motion); the firmware owns it.
    void addModule(std::unique_ptr<FirmwareModule> module);

private:
    static constexpr int kStoredCodes = 256;
    static bool isCardWide(std::uint16_t code);
    // Calls f with every module: the card's own two by their types, then the added ones.
    template <typename F> void forEachModule(F f);
    // Asks the modules in the same order until f's answer holds something; that answer, or
    // an empty one. ownModulesAnswer asks the card's own two, addedModulesAnswer the others.
    template <typename F> auto firstModuleAnswer(F f) -> decltype(f(std::declval<DspModule&>()));
    template <typename F> auto ownModulesAnswer(F f) -> decltype(f(std::declval<DspModule&>()));
    template <typename F>
    auto addedModulesAnswer(F f) -> decltype(f(std::declval<FirmwareModule&>()));
    // A command the card's own two modules left: the added modules, then the card's own
    // commands and the selected axis's.
    bool executeUnclaimed(std::uint16_t code, std::int32_t argument);
    bool executeCardCommand(std::uint16_t code, std::int32_t argument);
    // A query the card's own two modules left: the added modules, then the card's own queries
    // and the selected axis's.
    std::int32_t queryUnclaimed(std::uint16_t code, std::int32_t argument);
    std::optional<std::int32_t> cardQuery(std::uint16_t code, std::int32_t argument);
    void updateAxes(std::uint16_t axisMask);
    void applyLimitSense();
    double masterDelta(const Axis& follower);
    void passOnEvents(int index, Axis& axis);
    void collectEvents();

    int cardType_;
    std::array<Axis, kAxesPerCard> axes_;
    CardIo io_;
    InterruptSource interrupts_;
    int selectedAxis_ = 0;
    std::int64_t sampleTimeMicroseconds_ = 0;
    std::int32_t sampleTimeWord_ = 0;
    std::uint16_t limitSense_ = 0;
    std::int64_t cycleCount_ = 0;
    std::array<std::array<std::int32_t, kStoredCodes>, kAxesPerCard> axisValues_{};
    std::array<std::int32_t, kStoredCodes> cardValues_{};
    // The card's own modules, asked first and called by their types; then the modules added
    // later (tests add some), in the order they came.
    DspModule dsp_;
    CoordinatedMotion coordinated_;
    std::vector<std::unique_ptr<FirmwareModule>> addedModules_;
};

} // namespace cardsim
