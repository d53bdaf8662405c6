#include "axis_form_layout.h"

namespace kelmor {

AxisFormLayout axisFormLayout(std::uint8_t cardType, const TAxisParamRec& record) {
    const bool servoCard = cardType == kCardTypeRA;
    AxisFormLayout layout;
    layout.servoControlsEnabled = servoCard;
    layout.indexCaptureEnabled = servoCard || cardType == kCardTypeRC;
    // Decided by the type alone, so that a switch from a type-4 card to another pulse card
    // does not leave the pulse width open for a card that takes none.
    layout.pulseWidthEnabled = cardType == kCardTypeRD;
    layout.pulseModeShown = !servoCard;
    layout.controlModeShown = servoCard;
    layout.axisOnCaption = servoCard ? "Servo On/Off" : "Axis On/Off";
    layout.pulseModeDown = record.PulseMode != 0;
    layout.controlModeIndex = record.CtrlMode;
    return layout;
}

} // namespace kelmor
