// The card-type layouts: which controls of the axis window and of the base-parameter window
// the servo card (type 1) or the pulse cards (types 2 to 4) offer, as data.
//
// A layout is a plain function of the card type a caller looks at and of the current card's
// record, which gives the type-3 and type-4 distinctions of the pulse layout: type 3 adds the
// encoder sense and index capture, type 4 the pulse width. Each window applies its own part by
// objectName with applyControlLayout(); nothing is sent to the card.
//
// The axis window arranges itself in its ToolWindowUnit::applyCardTypeLayout():
//
//     void TAxisForm::applyCardTypeLayout(std::uint8_t cardType) {
//         applyControlLayout(this, axisWindowLayout(cardType, session().currentCardConfig()));
//     }
#pragma once

#include "card_records.h"

#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;

namespace kelmor {

// What a layout does to one property of a control.
enum class LayoutSwitch : std::uint8_t { Keep, On, Off };

// One control's state in a layout.
struct ControlState {
    const char* control; // objectName
    LayoutSwitch enabled = LayoutSwitch::Keep;
    LayoutSwitch shown = LayoutSwitch::Keep; // hidden or shown within its window
    const char* caption = nullptr;           // English text, shown in the edition's words
};

using ControlLayout = std::vector<ControlState>;

// The servo card's layout for type 1, the pulse cards' for any other type.
bool isServoLayout(std::uint8_t cardType);

// The axis window: gains and limits, auto stop, loop, servo output, index capture, pulse
// width, the pulse-mode buttons, the control mode and the caption of the on/off box.
ControlLayout axisWindowLayout(std::uint8_t cardType, const TCardConfig& current);

// The base-parameter window's own part; the window also fills its fields from the record.
struct BaseWindowLayout {
    ControlLayout controls; // the encoder sense and the sample time, label and field
    int cardTypeItem;       // the item CB_CardType shows
    bool showsSampleTime;   // the servo layout writes the sample time; the pulse one keeps it
};
BaseWindowLayout baseWindowLayout(std::uint8_t cardType, const TCardConfig& current);

// Applies a layout to the window's children by objectName (widgets; captions of buttons,
// labels and group boxes). Returns the names the window has no control for.
QStringList applyControlLayout(QWidget* window, const ControlLayout& layout);

} // namespace kelmor
