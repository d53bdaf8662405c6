#include "card_type_layout.h"

#include "text_set.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace kelmor {
namespace {

constexpr LayoutSwitch onWhen(bool condition) {
    return condition ? LayoutSwitch::On : LayoutSwitch::Off;
}

// The servo filter's gains and limits: labels and fields.
constexpr const char* kGainControls[] = {
    "Lb_Kp",      "Lb_Ki",     "Lb_Kd",     "Lb_Kaff",    "Lb_Kvff",   "Lb_ILmt",
    "Lb_MtrBias", "Lb_MtrLmt", "Lb_PosErr", "Ed_Kp",      "Ed_Ki",     "Ed_Kd",
    "Ed_Kaff",    "Ed_Kvff",   "Ed_Ilmt",   "Ed_MtrBias", "Ed_MtrLmt", "Ed_PosErr",
};

// What only a servo loop has: auto stop on motion error, the loop itself, the servo output.
constexpr const char* kServoLoopControls[] = {"Cb_AutoStopOn", "Cb_LoopClosed", "Bt_SVOut"};

constexpr const char* kPulseModeButtons[] = {"Sb_PulseMode", "Sb_DirMode"};

} // namespace

bool isServoLayout(std::uint8_t cardType) {
    return cardType == kCardTypeRA;
}

ControlLayout axisWindowLayout(std::uint8_t cardType, const TCardConfig& current) {
    const bool servo = isServoLayout(cardType);
    ControlLayout layout;
    for (const char* button : kPulseModeButtons) {
        layout.push_back({button, onWhen(!servo), onWhen(!servo)});
    }
    for (const char* control : kGainControls) {
        layout.push_back({control, onWhen(servo)});
    }
    for (const char* control : kServoLoopControls) {
        layout.push_back({control, onWhen(servo)});
    }
    // Index capture needs an encoder: the servo card and the pulse card of type 3 have one.
    layout.push_back({"Sb_IndexCapt", onWhen(servo || current.CardType == kCardTypeRC)});
    // Only type 4 sets a pulse width; any other layout turns the field off, so that a card
    // switch or a type change never leaves it open on a card that has none.
    const bool pulseWidth = !servo && current.CardType == kCardTypeRD;
    layout.push_back({"Lb_PulseTime", onWhen(pulseWidth)});
    layout.push_back({"Ed_PulseTime", onWhen(pulseWidth)});
    layout.push_back({"Cb_AxisOn", LayoutSwitch::Keep, LayoutSwitch::Keep,
                      servo ? "Servo On/Off" : "Axis On/Off"});
    layout.push_back({"Lb_CtrlMode", LayoutSwitch::Keep, onWhen(servo)});
    layout.push_back({"Cb_CtrlMode", onWhen(servo), onWhen(servo)});
    return layout;
}

BaseWindowLayout baseWindowLayout(std::uint8_t cardType, const TCardConfig& current) {
    const bool servo = isServoLayout(cardType);
    // Types 2 and 4 have no encoder to set a sense for; the sample time is the servo loop's.
    const bool encoder = servo || current.CardType == kCardTypeRC;
    BaseWindowLayout layout{
        {
            {"Lb_EncSns", onWhen(encoder)},
            {"Ed_EncSns", onWhen(encoder)},
            {"Lb_Main4", onWhen(servo)},
            {"Ed_SmplTm", onWhen(servo)},
        },
        servo ? 0 : current.CardType - 1,
        servo,
    };
    return layout;
}

QStringList applyControlLayout(QWidget* window, const ControlLayout& layout) {
    QStringList missing;
    for (const ControlState& state : layout) {
        auto* control = window->findChild<QWidget*>(state.control);
        if (control == nullptr) {
            missing << state.control;
            continue;
        }
        if (state.enabled != LayoutSwitch::Keep) {
            control->setEnabled(state.enabled == LayoutSwitch::On);
        }
        if (state.shown != LayoutSwitch::Keep) {
            control->setHidden(state.shown == LayoutSwitch::Off);
        }
        if (state.caption == nullptr) {
            continue;
        }
        const QString caption = T(state.caption);
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->setText(caption);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(caption);
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            group->setTitle(caption);
        }
    }
    return missing;
}

} // namespace kelmor
