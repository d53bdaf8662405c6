/*
 * Checks how the simulator's settings are read from an INI file. Each test makes a temporary
 * directory, writes a file there or leaves it out, loads the settings and compares them with what
 * was written or with the defaults. Missing or unusable entries are expected to fall back to
 * defaults without making the load fail.
 */
#include "cardsim/sim_settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using namespace cardsim;

TEST(SimSettingsTest, WithoutAFileOnlyCardZeroIsPresentAsTheServoCard) {
    qxtest::TempDir dir;
    // Nothing was written to the directory, so the path names a file that does not exist.
    const SimSettings settings = loadSimSettings(dir.file("QXSim.ini"));
    EXPECT_TRUE(settings[0].present);
    EXPECT_EQ(settings[0].cardType, 1);
    for (int card = 1; card < kCardSlots; ++card) {
        EXPECT_FALSE(settings[static_cast<std::size_t>(card)].present) << card;
    }
}

TEST(SimSettingsTest, TheFileChoosesCardsAndTypesAndABadTypeReadsAsOne) {
    qxtest::TempDir dir;
    dir.write("QXSim.ini",
              "[Card0]\nPresent=0\n[card3]\npresent=1\ntype=3\n[Card4]\nPresent=1\nType=9\n"
              "[Card5]\nType=2\n[Card16]\nPresent=1\n");
    const SimSettings settings = loadSimSettings(dir.file("QXSim.ini"));
    EXPECT_FALSE(settings[0].present);
    EXPECT_TRUE(settings[3].present);
    EXPECT_EQ(settings[3].cardType, 3);
    EXPECT_TRUE(settings[4].present);
    EXPECT_EQ(settings[4].cardType, 1);
    EXPECT_FALSE(settings[5].present);
    EXPECT_EQ(settings[5].cardType, 2);
}

TEST(SimSettingsTest, AFileThatIsNotIniKeepsTheDefaults) {
    qxtest::TempDir dir;
    // The length is given because the text starts with a zero byte; built from the bare literal,
    // the string would be empty.
    dir.write("QXSim.ini", std::string("\0\xff[[[=\n", 7));
    const SimSettings settings = loadSimSettings(dir.file("QXSim.ini"));
    EXPECT_TRUE(settings[0].present);
    EXPECT_FALSE(settings[1].present);
}

TEST(SimSettingsTest, AxisSectionsPlaceTheSwitchesAndAnImpossibleLayoutKeepsTheDefaults) {
    qxtest::TempDir dir;
    dir.write("QXSim.ini", "[Card0]\nDigitalInputs=255\n"
                           "[Card0 Axis2]\nPositiveLimit=5000\nNegativeLimit=-3000\n"
                           "HomePosition=100\nHomeWidth=50\nIndexSpacing=4000\nIndexOffset=7\n"
                           "[Card1 Axis1]\nPositiveLimit=-10\nNegativeLimit=10\n"
                           "[Card2 Axis4]\nIndexSpacing=0\n");
    const SimSettings settings = loadSimSettings(dir.file("QXSim.ini"));
    const AxisSwitchSettings defaults;
    const AxisSwitchSettings& placed = settings[0].axes[1];
    EXPECT_EQ(placed.positiveLimit, 5000);
    EXPECT_EQ(placed.negativeLimit, -3000);
    EXPECT_EQ(placed.homePosition, 100);
    EXPECT_EQ(placed.homeWidth, 50);
    EXPECT_EQ(placed.indexSpacing, 4000);
    EXPECT_EQ(placed.indexOffset, 7);
    EXPECT_EQ(settings[0].axes[0].positiveLimit, defaults.positiveLimit);
    EXPECT_EQ(settings[0].digitalInputs, 255);
    EXPECT_EQ(settings[1].axes[0].positiveLimit, defaults.positiveLimit);
    EXPECT_EQ(settings[1].axes[0].negativeLimit, defaults.negativeLimit);
    EXPECT_EQ(settings[2].axes[3].indexSpacing, defaults.indexSpacing);
}

} // namespace
