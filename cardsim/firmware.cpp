/*
 * Simulates the card itself: four axes, inputs and outputs, interrupts and a row of modules, moved
 * on one servo cycle at a time. Commands and queries go to the modules first, and what none of
 * them claims goes to the card's own codes or the selected axis; registers are answered by modules
 * alone. Arguments accepted by the card or an axis are kept for storedValue(). runCycles() drives
 * the time and skips the rest of a run once nothing on the card would change.
 */
#include "firmware.h"

#include "card_axes.h"
#include "coordinated_motion.h"
#include "driver_protocol.h"
#include "dsp_module.h"
#include "whole_numbers.h"

#include "platform/card_protocol.h"
#include "platform/card_status_bits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace cardsim {

using namespace qxprotocol;

namespace {

constexpr std::int32_t kFirmwareVersion = 0x00020100;
constexpr std::int64_t kDefaultSampleTime = 200;
// The sample-time command carries the time in units of 1/32.768 µs in its low half.
constexpr double kSampleTimeUnitsPerMicrosecond = 32.768;
constexpr int kServoCardType = 1;
// The card type whose encoders give no index.
constexpr int kCardWithoutIndex = 2;
// Gear masters 5 and 6 are the auxiliary encoders.
constexpr int kFirstEncoderMaster = 5;
// The limit-switch word: two bits per axis (positive, negative), the home switches from bit 8.
constexpr unsigned kLimitBitsPerAxis = 2;
constexpr unsigned kHomeSwitchShift = 8;
constexpr std::uint16_t kHomeLevelBit = 4;

// The axes are written out because each needs its own index and settings; a change of kAxesPerCard
// needs a matching change here.
std::array<Axis, kAxesPerCard> makeAxes(const SimCardSettings& settings) {
    const bool servo = settings.cardType == kServoCardType;
    const bool index = settings.cardType != kCardWithoutIndex;
    return {Axis(0, servo, index, settings.axes[0]), Axis(1, servo, index, settings.axes[1]),
            Axis(2, servo, index, settings.axes[2]), Axis(3, servo, index, settings.axes[3])};
}

SimCardSettings settingsOfType(int cardType) {
    SimCardSettings settings;
    settings.present = true;
    settings.cardType = cardType;
    return settings;
}

} // namespace

Firmware::Firmware(int cardType) : Firmware(settingsOfType(cardType)) {}

// The modules are handed a card still under construction, so their constructors may keep the
// reference but must not call through it. The starting values come from reset() in the body, when
// the members exist.
Firmware::Firmware(const SimCardSettings& settings)
    : cardType_(settings.cardType), axes_(makeAxes(settings)), io_(settings.digitalInputs),
      dsp_(this), coordinated_(std::make_unique<CardAxes>(*this)) {
    reset();
}

Firmware::~Firmware() = default;

// The card takes ownership. Modules are asked in the order they were added, and a new one gets no
// reset() here, as the constructor's has already run.
void Firmware::addModule(std::unique_ptr<FirmwareModule> module) {
    addedModules_.push_back(std::move(module));
}

// The two built-in modules are passed by their own types and the added ones by their base class,
// so f has to be generic. The order is the same for each call: dsp_, coordinated_, then the added
// modules.
template <typename F> void Firmware::forEachModule(F f) {
    f(dsp_);
    f(coordinated_);
    for (auto& module : addedModules_) {
        f(*module);
    }
}

// An answer is whatever converts to true. For an optional that means holding a value, so a command
// refused with false or a query answered with 0 still ends the search; for a plain bool only true
// does.
template <typename F>
auto Firmware::ownModulesAnswer(F f) -> decltype(f(std::declval<DspModule&>())) {
    if (auto answer = f(dsp_)) {
        return answer;
    }
    return f(coordinated_);
}

template <typename F>
auto Firmware::addedModulesAnswer(F f) -> decltype(f(std::declval<FirmwareModule&>())) {
    for (auto& module : addedModules_) {
        if (auto answer = f(*module)) {
            return answer;
        }
    }
    // Gives an empty optional or false, depending on what f returns, and both mean that no module
    // answered.
    return {};
}

template <typename F>
auto Firmware::firstModuleAnswer(F f) -> decltype(f(std::declval<DspModule&>())) {
    if (auto answer = ownModulesAnswer(f)) {
        return answer;
    }
    return addedModulesAnswer(f);
}

void Firmware::resynchronise() {
    forEachModule([](auto& module) { module.resynchronise(); });
}

// An axis number outside the card is ignored without a sign to the caller.
void Firmware::setSwitchSettings(int axis, const AxisSwitchSettings& settings) {
    if (axis >= 0 && axis < kAxesPerCard) {
        axes_[static_cast<std::size_t>(axis)].switches().setSettings(settings);
    }
}

// Masters count from 1: master 1 is axes_[0] and gives its commanded step, master 5 is auxiliary
// encoder 0 and gives its velocity.
double Firmware::masterDelta(const Axis& follower) {
    const int master = follower.gearMaster();
    if (master >= kFirstEncoderMaster) {
        return io_.auxiliaryVelocity(master - kFirstEncoderMaster);
    }
    return axes_[static_cast<std::size_t>(master - 1)].commandedDelta();
}

// Most cycles raise no event at all: that costs one look at the axis's new events.
void Firmware::passOnEvents(int index, Axis& axis) {
    if (const std::uint16_t events = axis.takeNewEvents(); events != 0) {
        interrupts_.axisEvents(index, events, axis.interruptMask());
    }
}

// Used after commands, which can raise events between two cycles; within servoCycle() the axes
// hand theirs on one by one.
void Firmware::collectEvents() {
    for (int index = 0; index < kAxesPerCard; ++index) {
        passOnEvents(index, axes_[static_cast<std::size_t>(index)]);
    }
}

void Firmware::servoCycle() {
    ++cycleCount_;
    forEachModule([](auto& module) { module.beforeAxesCycle(); });
    // The inputs move before the axes, so a follower geared to an auxiliary encoder works with the
    // velocity of this cycle.
    io_.advance(1);
    // Gear followers run after the others, so that they see their master's step of this cycle.
    // (An axis's cycle never changes its profile mode.) An axis's cycle raises events of its
    // own only, so each hands them to the interrupts as soon as it has run.
    bool gearFollowers = false;
    for (int index = 0; index < kAxesPerCard; ++index) {
        Axis& axis = axes_[static_cast<std::size_t>(index)];
        if (axis.profileMode() == ProfileMode::Gear) {
            gearFollowers = true;
        } else {
            axis.cycle(0.0);
            passOnEvents(index, axis);
        }
    }
    if (gearFollowers) {
        for (int index = 0; index < kAxesPerCard; ++index) {
            Axis& axis = axes_[static_cast<std::size_t>(index)];
            if (axis.profileMode() == ProfileMode::Gear) {
                axis.cycle(masterDelta(axis));
                passOnEvents(index, axis);
            }
        }
    }
    interrupts_.advance(1);
    // Comes last so that the modules see the axes after their step; the spy's samples, for
    // instance, show the state at the end of the cycle.
    forEachModule([](auto& module) { module.servoCycle(); });
}

// True allows runCycles() to leave out servoCycle() altogether. Whatever is added to the card and
// changes from cycle to cycle must therefore be able to make this false, or its changes would be
// skipped.
bool Firmware::isQuiescent() const {
    // The cheapest answers first: a path that runs (the usual reason while a program runs,
    // when the axes may all stand switched off), the encoders, an axis in motion, then the
    // other modules, and only then the axes' full checks.
    if (!coordinated_.quiescent() || !io_.encodersAtRest()) {
        return false;
    }
    for (const Axis& axis : axes_) {
        if (axis.isMoving()) {
            return false;
        }
    }
    if (!dsp_.quiescent()) {
        return false;
    }
    for (const auto& module : addedModules_) {
        if (!module->quiescent()) {
            return false;
        }
    }
    for (const Axis& axis : axes_) {
        if (!axis.atRest()) {
            return false;
        }
    }
    return true;
}

// One cycle runs before the first look for rest, so that work begun by a command gets its turn.
// For 1000 cycles on a resting card, one is simulated and 999 are added to the count. Zero or a
// negative number does nothing.
void Firmware::runCycles(std::int64_t cycles) {
    while (cycles > 0) {
        servoCycle();
        --cycles;
        // A card at rest stays as it is: the remaining cycles only count (and tick the timer).
        if (cycles > 0 && isQuiescent()) {
            cycleCount_ += cycles;
            interrupts_.advance(cycles);
            cycles = 0;
        }
    }
}

// An empty result means that no module knows the register; the axes are not asked.
std::optional<std::uint16_t> Firmware::readRegister(std::uint16_t number) {
    return firstModuleAnswer([number](auto& module) { return module.readRegister(number); });
}

// The modules answer with a plain bool here, so false means "not my register" and the next one is
// asked.
bool Firmware::writeRegister(std::uint16_t number, std::uint16_t value) {
    return firstModuleAnswer(
        [number, value](auto& module) { return module.writeRegister(number, value); });
}

// Serves both the constructor and the reset query. The card itself and its modules stay in place,
// so added modules are reset as well and need not be added again.
void Firmware::reset() {
    forEachModule([](auto& module) { module.reset(); });
    selectedAxis_ = 0;
    cycleCount_ = 0;
    sampleTimeMicroseconds_ = kDefaultSampleTime;
    for (auto& values : axisValues_) {
        values.fill(0);
    }
    cardValues_.fill(0);
    // 200 µs are 6553.6 units, cut to 6553. Converted back as in executeCardCommand(), 6553 /
    // 32.768 + 0.5 is about 200.48, which gives 200 again.
    sampleTimeWord_ =
        static_cast<std::int32_t>(kDefaultSampleTime * kSampleTimeUnitsPerMicrosecond);
    // Follows the clearing of the table, so that storedValue() reports the default time and not 0.
    cardValues_[codes::kSetSmplTm] = sampleTimeWord_;
    limitSense_ = 0;
    for (Axis& axis : axes_) {
        axis.reset();
    }
    // Follows the axes' own reset, so that they end up with the card's cleared word whatever that
    // reset leaves.
    applyLimitSense();
    io_.reset();
    interrupts_.reset();
}

// Decides both who carries out a code and which table keeps its argument. A code added here also
// needs a case in executeCardCommand(), whose default refuses it.
bool Firmware::isCardWide(std::uint16_t code) {
    return code == codes::kSetIntrTm || code == codes::kExOpt || code == codes::kSetSmplTm ||
           code == codes::kLmtSns || code == codes::kEncSns || code == codes::kMltiUpdt ||
           code == codes::kTmrIntr || code == codes::kEvntIntr;
}

// A code beyond the tables gives 0. The axis is brought into range instead of refused: -1 reads
// axis 0 and, with four axes, 7 reads axis 3.
std::int32_t Firmware::storedValue(int axis, std::uint16_t code) const {
    if (code >= kStoredCodes) {
        return 0;
    }
    if (isCardWide(code)) {
        return cardValues_[code];
    }
    return axisValues_[static_cast<std::size_t>(std::clamp(axis, 0, kAxesPerCard - 1))][code];
}

void Firmware::applyLimitSense() {
    for (int index = 0; index < kAxesPerCard; ++index) {
        // Axis 2 has shift 4, so bits 4 and 5 are its pair. A word of 0x20 leaves 2 after the
        // shift: the first flag is false, the second true.
        const unsigned shift = kLimitBitsPerAxis * static_cast<unsigned>(index);
        axes_[static_cast<std::size_t>(index)].setLimitSense(((limitSense_ >> shift) & 1u) != 0,
                                                             ((limitSense_ >> shift) & 2u) != 0);
    }
}

// Bit n stands for axis n, so a mask of 5 updates axes 0 and 2; bits above the last axis have no
// effect.
void Firmware::updateAxes(std::uint16_t axisMask) {
    for (int index = 0; index < kAxesPerCard; ++index) {
        if ((axisMask & (1u << index)) != 0) {
            axes_[static_cast<std::size_t>(index)].update();
        }
    }
}

bool Firmware::executeCardCommand(std::uint16_t code, std::int32_t argument) {
    const auto word = static_cast<std::uint16_t>(static_cast<std::uint32_t>(argument) & 0xFFFFu);
    switch (code) {
    case codes::kSetSmplTm:
        // A time of 0 is refused before anything is stored, so the former sample time stays in
        // force.
        if (word == 0) {
            return false;
        }
        sampleTimeWord_ = argument;
        // Rounds to whole microseconds but not below 1: 32768 units give 1000, while 10 units come
        // to 0.8, are cut to 0 and raised to 1.
        sampleTimeMicroseconds_ = std::max<std::int64_t>(
            1, static_cast<std::int64_t>(word / kSampleTimeUnitsPerMicrosecond + 0.5));
        return true;
    case codes::kExOpt: io_.setDigitalOutputs(word); return true;
    case codes::kLmtSns:
        limitSense_ = word;
        applyLimitSense();
        return true;
    case codes::kEncSns: return true; // the simulated encoders always count with their motors
    case codes::kSetIntrTm: interrupts_.setPeriod(word); return true;
    case codes::kTmrIntr: interrupts_.setTimerMode(true); return true;
    case codes::kEvntIntr: interrupts_.setTimerMode(false); return true;
    case codes::kMltiUpdt: updateAxes(word); return true;
    default: return false;
    }
}

// The modules first (most commands are the next item of a segment the coordinated motion is
// reading), then the card's own commands and the selected axis.
bool Firmware::execute(std::uint16_t code, std::int32_t argument) {
    const auto accepted =
        ownModulesAnswer([code, argument](auto& module) { return module.execute(code, argument); });
    // An answer from the built-in modules is final, also when it is a refusal. Such a command
    // skips executeUnclaimed(), so its argument does not enter the stored values and no events are
    // collected for it.
    return accepted ? *accepted : executeUnclaimed(code, argument);
}

bool Firmware::executeUnclaimed(std::uint16_t code, std::int32_t argument) {
    if (const auto accepted = addedModulesAnswer(
            [code, argument](auto& module) { return module.execute(code, argument); })) {
        return *accepted;
    }
    bool accepted = false;
    if (code >= codes::kAxis1 && code <= codes::kAxis4) {
        // The selection lasts until the next such command or a reset, and directs the axis
        // commands and queries that follow.
        selectedAxis_ = code - codes::kAxis1;
        accepted = true;
    } else if (isCardWide(code)) {
        accepted = executeCardCommand(code, argument);
    } else {
        // A code the axis does not know gives an empty result, which counts as refused.
        accepted =
            axes_[static_cast<std::size_t>(selectedAxis_)].execute(code, argument).value_or(false);
    }
    if (!accepted) {
        return false;
    }
    // Reached after acceptance, so a refused command leaves the former value in place. The test
    // against kStoredCodes keeps higher codes, which are still carried out, from writing past the
    // tables.
    if (code < kStoredCodes) {
        if (isCardWide(code)) {
            cardValues_[code] = argument;
        } else {
            axisValues_[static_cast<std::size_t>(selectedAxis_)][code] = argument;
        }
    }
    // Hands on events the command has raised now, without waiting for the next servo cycle.
    collectEvents();
    return true;
}

// An empty result means the code is not one of the card's own, and the selected axis is asked
// next.
std::optional<std::int32_t> Firmware::cardQuery(std::uint16_t code, std::int32_t argument) {
    const Axis& selected = axes_[static_cast<std::size_t>(selectedAxis_)];
    const bool axisIndex = argument >= 0 && argument < kAxesPerCard;
    switch (code) {
    case codes::kReset:
        // The reset handshake puts the card back into its power-on state.
        reset();
        return static_cast<std::int32_t>(kCardIdentityWord);
    case codes::kGetVrsn: return kFirmwareVersion;
    // The number of the selected axis is merged into its status word, so a host can tell whose
    // status it reads.
    case codes::kGetSts: return selected.statusWord() | (selectedAxis_ << stsAxisFieldShift);
    case codes::kGetMode: return selected.modeWord();
    case codes::kExInpt: return io_.digitalInputs();
    case codes::kGetSmplTm: return sampleTimeWord_ & 0xFFFF;
    case codes::kGetIntrTm: return interrupts_.period();
    case codes::kGetCmdSts: return 0;
    case codes::kGetLmtSwt: {
        std::uint32_t word = 0;
        for (int index = 0; index < kAxesPerCard; ++index) {
            // Levels of 5 on axis 2 show the scheme: the low two bits give 1, moved by 4 to 0x10,
            // and the home bit sets bit 10, 0x400, so the axis adds 0x410 to the word.
            const std::uint16_t levels = axes_[static_cast<std::size_t>(index)].switchLevels();
            word |= (levels & 3u) << (kLimitBitsPerAxis * static_cast<unsigned>(index));
            if ((levels & kHomeLevelBit) != 0) {
                word |= 1u << (kHomeSwitchShift + static_cast<unsigned>(index));
            }
        }
        return static_cast<std::int32_t>(word);
    }
    case codes::kGetAxisPosition:
        // An axis number out of range is answered with 0 and not with an empty result, which would
        // send the query on to the selected axis.
        return axisIndex ? register32(axes_[static_cast<std::size_t>(argument)].actualPosition())
                         : 0;
    case codes::kGetAdc: return io_.analogueInput(argument);
    case codes::kEncPos: return register32(io_.auxiliaryPosition(argument));
    case codes::kEncVel: return fixed16_16(io_.auxiliaryVelocity(argument));
    default: return std::nullopt;
    }
}

// The modules first (most queries read the coordinated status), then the card's own queries
// and the selected axis.
std::int32_t Firmware::query(std::uint16_t code, std::int32_t argument) {
    const auto reply =
        ownModulesAnswer([code, argument](auto& module) { return module.query(code, argument); });
    return reply ? *reply : queryUnclaimed(code, argument);
}

std::int32_t Firmware::queryUnclaimed(std::uint16_t code, std::int32_t argument) {
    if (const auto reply = addedModulesAnswer(
            [code, argument](auto& module) { return module.query(code, argument); })) {
        return *reply;
    }
    if (const auto reply = cardQuery(code, argument)) {
        return *reply;
    }
    // A code that nobody knows reads as 0, which the caller cannot tell from a real value of 0.
    return axes_[static_cast<std::size_t>(selectedAxis_)].query(code).value_or(0);
}

} // namespace cardsim
