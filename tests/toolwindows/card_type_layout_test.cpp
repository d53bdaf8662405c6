// The card-type layouts as data: which controls each card type offers, worked out without a
// window, and their application to a window's controls by name.
#include "card_type_layout.h"

#include "qt_application.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <string_view>

namespace kelmor::test {
namespace {

using enum LayoutSwitch;

// Returns a reference into the caller's layout, so the layout must be a named object that outlives
// the result. The first match wins. An unknown name fails the test and yields a static
// placeholder, which keeps the reference valid and lets the remaining checks run.
const ControlState& stateOf(const ControlLayout& layout, std::string_view control) {
    for (const ControlState& state : layout) {
        if (control == state.control) {
            return state;
        }
    }
    static const ControlState absent{"(absent)"};
    ADD_FAILURE() << "no state for " << control;
    return absent;
}

// Everything but the type keeps its default, so a difference between two layouts can only come
// from the type.
TCardConfig cardOfType(std::uint8_t cardType) {
    TCardConfig card;
    card.CardType = cardType;
    return card;
}

// One row per card type the caller looks at and type of the current card's record.
struct AxisLayoutCase {
    // The two types are separate inputs: one is passed to the layout function, the other sits in
    // the record passed with it. They differ only in the last two rows of the table.
    std::uint8_t layoutType;
    std::uint8_t recordType;
    LayoutSwitch gains;     // every gain label and field
    LayoutSwitch servoLoop; // auto stop, loop, servo output
    LayoutSwitch indexCapt;
    LayoutSwitch pulseWidth; // label and field
    LayoutSwitch pulseModes; // enabled and shown alike
    const char* axisOnCaption;
};

// In the last row the layout type is 2, which alone closes the index capture, but the record's
// type 3 opens it. The row before shows the limit of this: with the servo layout a type-4 record
// does not open the pulse width.
constexpr AxisLayoutCase kAxisLayouts[] = {
    {kCardTypeRA, kCardTypeRA, On, On, On, Off, Off, "Servo On/Off"},
    {kCardTypeRB, kCardTypeRB, Off, Off, Off, Off, On, "Axis On/Off"},
    {kCardTypeRC, kCardTypeRC, Off, Off, On, Off, On, "Axis On/Off"},
    {kCardTypeRD, kCardTypeRD, Off, Off, Off, On, On, "Axis On/Off"},
    // The XY-table window asks for the layout of its own settings' type: the type-3 and type-4
    // distinctions still come from the current card's record.
    {kCardTypeRA, kCardTypeRD, On, On, On, Off, Off, "Servo On/Off"},
    {kCardTypeRB, kCardTypeRC, Off, Off, On, Off, On, "Axis On/Off"},
};

TEST(CardTypeLayoutTest, TheAxisWindowOffersWhatTheCardTypeDrives) {
    for (const AxisLayoutCase& test : kAxisLayouts) {
        SCOPED_TRACE(testing::Message() << "layout type " << int(test.layoutType)
                                        << ", record type " << int(test.recordType));
        const ControlLayout layout = axisWindowLayout(test.layoutType, cardOfType(test.recordType));
        // A sample of the gain controls, not the full list. Names are compared exactly, capitals
        // included, so Lb_ILmt and Ed_Ilmt must stay spelled as they are.
        for (const char* gain : {"Lb_Kp", "Ed_Kp", "Lb_ILmt", "Ed_Ilmt", "Lb_PosErr", "Ed_PosErr",
                                 "Lb_Kaff", "Ed_Kvff", "Lb_MtrBias", "Ed_MtrLmt"}) {
            EXPECT_EQ(stateOf(layout, gain).enabled, test.gains) << gain;
        }
        for (const char* control : {"Cb_AutoStopOn", "Cb_LoopClosed", "Bt_SVOut"}) {
            EXPECT_EQ(stateOf(layout, control).enabled, test.servoLoop) << control;
        }
        EXPECT_EQ(stateOf(layout, "Sb_IndexCapt").enabled, test.indexCapt);
        EXPECT_EQ(stateOf(layout, "Lb_PulseTime").enabled, test.pulseWidth);
        EXPECT_EQ(stateOf(layout, "Ed_PulseTime").enabled, test.pulseWidth);
        for (const char* button : {"Sb_PulseMode", "Sb_DirMode"}) {
            EXPECT_EQ(stateOf(layout, button).enabled, test.pulseModes) << button;
            EXPECT_EQ(stateOf(layout, button).shown, test.pulseModes) << button;
        }
        // The control mode belongs to the servo card: the opposite of the pulse modes.
        const LayoutSwitch controlMode = test.pulseModes == On ? Off : On;
        EXPECT_EQ(stateOf(layout, "Lb_CtrlMode").shown, controlMode);
        EXPECT_EQ(stateOf(layout, "Cb_CtrlMode").shown, controlMode);
        EXPECT_EQ(stateOf(layout, "Cb_CtrlMode").enabled, controlMode);
        EXPECT_STREQ(stateOf(layout, "Cb_AxisOn").caption, test.axisOnCaption);
    }
}

TEST(CardTypeLayoutTest, EveryAxisControlHasOneStateInBothLayouts) {
    const ControlLayout servo = axisWindowLayout(kCardTypeRA, cardOfType(kCardTypeRA));
    const ControlLayout pulse = axisWindowLayout(kCardTypeRD, cardOfType(kCardTypeRD));
    // Ends the test on a difference, because the loop below uses one index for both lists.
    ASSERT_EQ(servo.size(), pulse.size());
    // Equal names at equal positions mean that each layout sets every control the other one sets,
    // so a change of type leaves no state behind from the type before. Comparing the pairs within
    // one list is enough, as the other has the same names. A name listed twice would let its later
    // entry override the earlier.
    for (std::size_t i = 0; i < servo.size(); ++i) {
        EXPECT_STREQ(servo[i].control, pulse[i].control);
        for (std::size_t j = i + 1; j < servo.size(); ++j) {
            EXPECT_STRNE(servo[i].control, servo[j].control);
        }
    }
}

TEST(CardTypeLayoutTest, TheBaseWindowShowsTheSampleTimeOnlyForTheServoCard) {
    struct Case {
        std::uint8_t layoutType;
        std::uint8_t recordType;
        LayoutSwitch encoderSense;
        LayoutSwitch sampleTime;
        int cardTypeItem;
    };
    // The last row mixes the types: with a type-3 record the servo layout still opens both fields
    // and picks item 0, so the item follows the layout type and not the record. In every row the
    // item is that type less one.
    const Case cases[] = {
        {kCardTypeRA, kCardTypeRA, On, On, 0},  {kCardTypeRB, kCardTypeRB, Off, Off, 1},
        {kCardTypeRC, kCardTypeRC, On, Off, 2}, {kCardTypeRD, kCardTypeRD, Off, Off, 3},
        {kCardTypeRA, kCardTypeRC, On, On, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.layoutType));
        const BaseWindowLayout layout =
            baseWindowLayout(test.layoutType, cardOfType(test.recordType));
        EXPECT_EQ(stateOf(layout.controls, "Lb_EncSns").enabled, test.encoderSense);
        EXPECT_EQ(stateOf(layout.controls, "Ed_EncSns").enabled, test.encoderSense);
        EXPECT_EQ(stateOf(layout.controls, "Lb_Main4").enabled, test.sampleTime);
        EXPECT_EQ(stateOf(layout.controls, "Ed_SmplTm").enabled, test.sampleTime);
        EXPECT_EQ(layout.showsSampleTime, test.sampleTime == On);
        EXPECT_EQ(layout.cardTypeItem, test.cardTypeItem);
    }
}

TEST(CardTypeLayoutTest, ALayoutReachesControlsByNameAndNamesThoseItDidNotFind) {
    // Qt needs its application object before the first widget is made.
    ensureQtApplication();
    QWidget window;
    auto* field = new QLineEdit(&window);
    field->setObjectName("Ed_Kp");
    auto* box = new QCheckBox("   Servo On/Off", &window);
    box->setObjectName("Cb_AxisOn");
    auto* label = new QLabel(&window);
    label->setObjectName("Lb_CtrlMode");
    auto* group = new QGroupBox(&window);
    group->setObjectName("Gb_Caption");

    // Each entry gives the name, the enabled state, the shown state and the caption. Keep leaves a
    // state as it was. The three kinds of control here take their caption in different ways, a
    // group box as its title, and the last name has no control at all.
    const ControlLayout layout = {
        {"Ed_Kp", Off},
        {"Cb_AxisOn", Keep, Keep, "Axis On/Off"},
        {"Lb_CtrlMode", Keep, Off, "Control Mode:"},
        {"Gb_Caption", On, On, "Brk Pnt Mode"},
        {"Sb_Missing", On},
    };
    // A name without a control is returned to the caller and does not stop the rest from being
    // applied.
    EXPECT_EQ(applyControlLayout(&window, layout), QStringList{"Sb_Missing"});
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(box->text(), "Axis On/Off");
    EXPECT_TRUE(box->isEnabled());
    // Asked with isHidden() because the window is never shown: isVisible() would be false for
    // every control and prove nothing.
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->text(), "Control Mode:");
    EXPECT_EQ(group->title(), "Brk Pnt Mode");
    EXPECT_FALSE(group->isHidden());

    // A layout may name just some of the controls. Off was not final: On opens the field and shows
    // the label again.
    applyControlLayout(&window, {{"Ed_Kp", On}, {"Lb_CtrlMode", Keep, On}});
    EXPECT_TRUE(field->isEnabled());
    EXPECT_FALSE(label->isHidden());
}

} // namespace
} // namespace kelmor::test
