// The axis window's layout for each card type, without a window: which controls each card can
// use, the axis switch's caption, and the modes the record selects.
#include "axis_form_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace kelmor::test {
namespace {

// Each row of the table gives one card type and the layout expected for it. The pulse width, for
// example, is enabled in the kCardTypeRD row alone, and the servo controls in the kCardTypeRA row
// alone.
TEST(AxisFormLayoutTest, EachCardTypeOpensTheControlsItsAxesUse) {
    struct Case {
        std::uint8_t cardType;
        bool servoControls;
        bool indexCapture;
        bool pulseWidth;
        bool pulseModes;
        bool controlMode;
        const char* axisOnCaption;
    };
    const Case cases[] = {
        {kCardTypeRA, true, true, false, false, true, "Servo On/Off"},
        {kCardTypeRB, false, false, false, true, false, "Axis On/Off"},
        {kCardTypeRC, false, true, false, true, false, "Axis On/Off"},
        {kCardTypeRD, false, false, true, true, false, "Axis On/Off"},
    };
    // One default record serves all four rows, so differences between the layouts come from the
    // card type.
    const TAxisParamRec record;
    for (const Case& expected : cases) {
        // The cast makes a failure print the card type as a number; a std::uint8_t would be
        // streamed as a character.
        SCOPED_TRACE(int(expected.cardType));
        const AxisFormLayout layout = axisFormLayout(expected.cardType, record);
        EXPECT_EQ(layout.servoControlsEnabled, expected.servoControls);
        EXPECT_EQ(layout.indexCaptureEnabled, expected.indexCapture);
        EXPECT_EQ(layout.pulseWidthEnabled, expected.pulseWidth);
        EXPECT_EQ(layout.pulseModeShown, expected.pulseModes);
        EXPECT_EQ(layout.controlModeShown, expected.controlMode);
        EXPECT_EQ(std::string(layout.axisOnCaption), expected.axisOnCaption);
    }
}

// Checks the default record first, with the pulse button down and control mode index 0, then sets
// PulseMode to 0 and CtrlMode to 1 and expects both results to flip.
TEST(AxisFormLayoutTest, TheRecordChoosesThePulseButtonAndTheControlMode) {
    TAxisParamRec record;
    EXPECT_TRUE(axisFormLayout(kCardTypeRB, record).pulseModeDown);
    EXPECT_EQ(axisFormLayout(kCardTypeRA, record).controlModeIndex, 0);
    record.PulseMode = 0;
    record.CtrlMode = 1;
    EXPECT_FALSE(axisFormLayout(kCardTypeRB, record).pulseModeDown);
    EXPECT_EQ(axisFormLayout(kCardTypeRA, record).controlModeIndex, 1);
}

} // namespace
} // namespace kelmor::test
