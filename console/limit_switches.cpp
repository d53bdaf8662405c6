/*
 * Turns the three axis status words of one poll into the session's limit flags and lets the card
 * and the table window's buttons follow them. HandleLimitSwitches clears the flags, evaluates the
 * X and Y rows and, for a three-axis table, the Z rows, then deals with auto-stop, a running jog
 * and the jog buttons, in that order. The window is reached through one registered pointer; while
 * that is null the flags and the card are still handled.
 */
#include "limit_switches.h"

#include "qx820.h"
#include "session.h"

namespace kelmor {

namespace {

// Not owned: HandleLimitSwitches calls through it whenever it is set, so the window has to be
// withdrawn with nullptr before it is destroyed.
TableLimitControls* registeredControls = nullptr;

constexpr int kThreeAxisTable = 3;
// QX_RstSts resets the bits that are clear in its mask: all but the one limit bit are kept.
constexpr auto kResetPositiveLimit = static_cast<std::uint16_t>(~stsPosLmtTriggered);
constexpr auto kResetNegativeLimit = static_cast<std::uint16_t>(~stsNegLmtTriggered);

struct LimitSwitch {
    LimitFlagIndex flag;
    int axis;      // card axis 1 to 3
    bool positive; // the positive limit bit, else the negative one
    TableButton jog;
    TableButton homing;
};

constexpr LimitSwitch kPlanarSwitches[] = {
    {kXPlus, 1, true, TableButton::XInc, TableButton::XHomePos},
    {kXMinus, 1, false, TableButton::XDec, TableButton::XHomeNeg},
    {kYPlus, 2, true, TableButton::YInc, TableButton::YHomePos},
    {kYMinus, 2, false, TableButton::YDec, TableButton::YHomeNeg},
};
constexpr LimitSwitch kVerticalSwitches[] = {
    {kZPlus, 3, true, TableButton::ZInc, TableButton::ZHomePos},
    {kZMinus, 3, false, TableButton::ZDec, TableButton::ZHomeNeg},
};

struct JogPair {
    TableButton increase;
    TableButton decrease;
    int axis;
};

void evaluate(const LimitSwitch& limit, const std::array<std::uint16_t, 3>& words,
              TableLimitControls* controls) {
    // Axes 1 to 3 map to indexes 0 to 2: a Y row carries axis 2 and so reads words[1], which is
    // s2.
    const std::uint16_t word = words[static_cast<std::size_t>(limit.axis - 1)];
    if ((word & (limit.positive ? stsPosLmtTriggered : stsNegLmtTriggered)) == 0) {
        return;
    }
    session().LimitFlags[limit.flag] = true;
    if (session().ActiveControlWindow != kTableControlWindow) {
        return;
    }
    // QX_RstSts takes no axis, so the axis must be selected first; in the other order the mask
    // would go to whichever axis was selected before.
    QX_Axis(static_cast<uint16_t>(limit.axis));
    QX_RstSts(limit.positive ? kResetPositiveLimit : kResetNegativeLimit);
    if (controls != nullptr) {
        controls->setButtonEnabled(limit.jog, false);
        controls->setButtonEnabled(limit.homing, false);
    }
}

// A pair of jog buttons both disabled gets back each button whose switch has cleared; a pair
// with one button still enabled is left alone.
void reenable(const JogPair& pair, const std::array<std::uint16_t, 3>& words,
              TableLimitControls& controls) {
    if (controls.buttonEnabled(pair.increase) || controls.buttonEnabled(pair.decrease)) {
        return;
    }
    // These are the words read at the start of the poll, so a bit that evaluate has just reset on
    // the card still counts as triggered here.
    const std::uint16_t word = words[static_cast<std::size_t>(pair.axis - 1)];
    if ((word & stsPosLmtTriggered) == 0) {
        controls.setButtonEnabled(pair.increase, true);
    }
    if ((word & stsNegLmtTriggered) == 0) {
        controls.setButtonEnabled(pair.decrease, true);
    }
}

} // namespace

bool TableLimitControls::jogMustStop(const std::array<bool, kLimitFlagCount>& flags) {
    return flags[kXPlus] || flags[kXMinus] || flags[kYPlus] || flags[kYMinus] || flags[kZPlus];
}

TableLimitControls* tableLimitControls() {
    return registeredControls;
}

void setTableLimitControls(TableLimitControls* controls) {
    registeredControls = controls;
}

void HandleLimitSwitches(std::uint16_t s1, std::uint16_t s2, std::uint16_t s3) {
    TableLimitControls* controls = registeredControls;
    const std::array<std::uint16_t, 3> words = {s1, s2, s3};
    std::array<bool, kLimitFlagCount>& flags = session().LimitFlags;
    // evaluate only sets flags, so without this a switch that has cleared would stay flagged.
    flags.fill(false);
    for (const LimitSwitch& limit : kPlanarSwitches) {
        evaluate(limit, words, controls);
    }
    const bool planarTriggered = flags[kXPlus] || flags[kXMinus] || flags[kYPlus] || flags[kYMinus];
    const bool threeAxes = controls != nullptr && controls->tableAxes() == kThreeAxisTable;
    if (threeAxes) {
        for (const LimitSwitch& limit : kVerticalSwitches) {
            evaluate(limit, words, controls);
        }
    }
    // With a two-axis table the Z flags are still false from the fill and do not hold this back.
    if (!planarTriggered && !flags[kZPlus] && !flags[kZMinus]) {
        QX_CrdAuStpOn();
    }
    if (controls == nullptr) {
        return;
    }
    // The jog decides which switches stop it: one that it moves away from must not.
    if (controls->jogActive() && controls->jogMustStop(flags)) {
        QX_StpMtn();
    }
    // While a move runs no button is given back; that waits for the first poll after it has ended.
    if (controls->moveActive()) {
        return;
    }
    reenable({TableButton::YInc, TableButton::YDec, 2}, words, *controls);
    reenable({TableButton::XInc, TableButton::XDec, 1}, words, *controls);
    if (threeAxes) {
        reenable({TableButton::ZInc, TableButton::ZDec, 3}, words, *controls);
    }
}

} // namespace kelmor
