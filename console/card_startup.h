// The card's part of the main window's first showing: opening and resetting the current card,
// setting it up from its configuration, and reading the axes' status words for the warnings.
#pragma once

namespace kelmor {

// QX_Open and QX_Reset, both always called; true when both succeeded.
bool openAndResetCard();

// Sample time (servo card only), limit-switch sense, encoder sense (not on card types 2 and 4),
// each axis's interrupt mask and cleared status, then axis 1 with all four axes updated. The
// statuses of these calls are not looked at.
void setUpCurrentCard();

// What the axes in use report at start-up; axis 1 stays selected.
struct StartupAxisAlarms {
    bool servoAlarm = false;
    bool limitTriggered = false;
};
StartupAxisAlarms readStartupAxisAlarms();

// The warnings about the axes' alarms, in English (the text set gives the edition's); also
// what a window says when an axis it drives goes into alarm.
inline constexpr const char* kServoAlarmWarning =
    "Currently there is(are) axis(axes) in servo alarm, clear it(them), or axis(axes) will not "
    "run";
inline constexpr const char* kLimitTriggeredWarning =
    "Currently there is(are) axis limit(s) triggered, clear it(them) or axis(axes) will not run";

} // namespace kelmor
