// The XY table's limit switches as the status frame sees them on every poll: the six
// LimitFlags, and what a triggered or cleared switch does to the card and the table's buttons.
#pragma once

#include <array>
#include <cstdint>

namespace kelmor {

enum LimitFlagIndex { kXPlus, kXMinus, kYPlus, kYMinus, kZPlus, kZMinus, kLimitFlagCount };

// Session::LimitFlags holds, per flag, that switch triggered at the last poll. X is card axis
// 1, Y axis 2, Z axis 3.

// The jog and homing buttons of the XY-table window.
enum class TableButton {
    XInc,
    XDec,
    YInc,
    YDec,
    ZInc,
    ZDec,
    XHomePos,
    XHomeNeg,
    YHomePos,
    YHomeNeg,
    ZHomePos,
    ZHomeNeg,
};

// What the limit logic needs of the XY-table window; the window registers itself.
class TableLimitControls {
public:
    virtual ~TableLimitControls() = default;
    virtual bool buttonEnabled(TableButton button) const = 0;
    virtual void setButtonEnabled(TableButton button, bool enabled) = 0;
    // A continuous jog button is held.
    virtual bool jogActive() const = 0;
    // An incremental, homing or single-block move is running.
    virtual bool moveActive() const = 0;
    // The table's axis count from its settings, 2 or 3.
    virtual int tableAxes() const = 0;
    // Whether the held jog must stop at the flags of this poll. By default any X or Y flag and
    // Z+ stop it; the table window stops a jog only at a switch it ran into, not at the one it
    // moves away from.
    virtual bool jogMustStop(const std::array<bool, kLimitFlagCount>& flags);
};

// The registered XY-table window, or nullptr (then no buttons, no jog or move, two axes).
TableLimitControls* tableLimitControls();
void setTableLimitControls(TableLimitControls* controls);

// Rewrites the session's LimitFlags from the status words of axes 1 to 3 and acts on them: resets
// the limit bit on the card and disables the buttons towards a set flag while the XY table is the
// active control window, stops a running jog, switches coordinated auto-stop on while no switch is
// triggered, and re-enables jog buttons whose switch has cleared.
void HandleLimitSwitches(std::uint16_t s1, std::uint16_t s2, std::uint16_t s3);

} // namespace kelmor
