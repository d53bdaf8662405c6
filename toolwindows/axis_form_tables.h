// The axis window's controls that each call one card function: the fields that act when left,
// the on/off boxes, the break-point mode buttons and the command buttons. The window binds
// them; tests check every recorded name against the interpreter.
#pragma once

#include "field_binding.h"

#include <cstdint>
#include <span>

namespace kelmor {

// The fields, each sent whatever profile the axis is in.
std::span<const FieldRow> axisFormFields();
// The five on/off flags of the axis.
std::span<const SwitchRow> axisFormSwitches();

// A break-point mode button: checking it selects the mode on the card.
struct BreakModeRow {
    const char* button; // objectName of the radio button
    const char* caption;
    std::uint8_t mode; // TAxisParamRec::BrkMode
    TCardResult (*call)();
    const char* name;
    CardCall interpreterCall;
};
std::span<const BreakModeRow> axisFormBreakModes();

// A button that calls one card function without arguments and stores nothing.
struct CommandButtonRow {
    const char* button;
    const char* caption;
    TCardResult (*call)();
    const char* name;
    CardCall interpreterCall;
};
std::span<const CommandButtonRow> axisFormCommandButtons();

} // namespace kelmor
