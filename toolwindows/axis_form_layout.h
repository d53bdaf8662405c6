// What the axis window shows for a card type: which of its controls the servo card (type 1)
// and the pulse-output cards (types 2 to 4) can use, the caption of the axis switch, and which
// pulse-output or control mode the axis record selects. A plain function of the card type and
// the record, so the window only applies it and tests need no window.
#pragma once

#include "card_records.h"

#include <cstdint>

namespace kelmor {

struct AxisFormLayout {
    // Servo-card controls: the nine gain and limit labels and fields, auto stop, the loop switch
    // and the servo-output button.
    bool servoControlsEnabled = false;
    // The index capture: the servo card and type 3 read an encoder index.
    bool indexCaptureEnabled = false;
    // The pulse width (Lb_PulseTime, Ed_PulseTime): only type 4 takes one.
    bool pulseWidthEnabled = false;
    // Sb_PulseMode and Sb_DirMode shown and enabled (pulse cards), else hidden and disabled.
    bool pulseModeShown = false;
    // Lb_CtrlMode and Cb_CtrlMode shown (the box enabled): servo card only.
    bool controlModeShown = false;
    // The caption of Cb_AxisOn, in English (the window shows the edition's text).
    const char* axisOnCaption = nullptr;

    // From the record: Sb_PulseMode is down (else Sb_DirMode), and the control-mode item.
    bool pulseModeDown = false;
    int controlModeIndex = 0;
};

// The servo card is type 1; every other type is a pulse-output card.
AxisFormLayout axisFormLayout(std::uint8_t cardType, const TAxisParamRec& record);

} // namespace kelmor
