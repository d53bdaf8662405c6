/*
 * Checks what message boxes and the message pump answer with and without a host. The installed
 * hooks outlast the call that sets them and are seen by later calls, so a test that installs one
 * must install an empty one before it ends.
 */
#include "platform/message_hooks.h"

#include <gtest/gtest.h>

namespace {

using namespace qxplatform;

// Flags combine a button set with an optional default button and icon: kMbYesNo |
// kMbDefaultButton2 picks the second button, so the answer is kIdNo. With no default button named,
// the first one answers.
struct DefaultAnswerCase {
    unsigned flags;
    int answer;
};

class DefaultAnswerTest : public ::testing::TestWithParam<DefaultAnswerCase> {};

TEST_P(DefaultAnswerTest, WithoutAHostTheDefaultButtonAnswers) {
    EXPECT_EQ(showMessageBox("text", "caption", GetParam().flags), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    ButtonSets, DefaultAnswerTest,
    ::testing::Values(DefaultAnswerCase{kMbOk, kIdOk}, DefaultAnswerCase{kMbOkCancel, kIdOk},
                      DefaultAnswerCase{kMbOkCancel | kMbDefaultButton2, kIdCancel},
                      DefaultAnswerCase{kMbYesNo | kMbIconQuestion, kIdYes},
                      DefaultAnswerCase{kMbYesNo | kMbDefaultButton2, kIdNo},
                      DefaultAnswerCase{kMbYesNoCancel | kMbDefaultButton3, kIdCancel},
                      DefaultAnswerCase{kMbAbortRetryIgnore | kMbDefaultButton2, kIdRetry},
                      DefaultAnswerCase{kMbRetryCancel, kIdRetry},
                      DefaultAnswerCase{kMbYes | kMbIconWarning, kIdYes}));

TEST(MessageHooksTest, AnInstalledHostAnswersAndCanBeRemoved) {
    std::string shownText;
    unsigned shownFlags = 0;
    // The hook holds references to this test's locals, so it must be removed before they go out of
    // scope.
    installMessageBoxHook([&](const std::string& text, const std::string&, unsigned flags) {
        shownText = text;
        shownFlags = flags;
        // No differs from the Yes given without a host, which tells the two sources apart.
        return static_cast<int>(kIdNo);
    });
    EXPECT_EQ(showMessageBox("Save changes?", "Kelmor", kMbYesNo), kIdNo);
    EXPECT_EQ(shownText, "Save changes?");
    EXPECT_EQ(shownFlags, static_cast<unsigned>(kMbYesNo));
    installMessageBoxHook({});
    EXPECT_EQ(showMessageBox("again", "Kelmor", kMbYesNo), kIdYes);
}

TEST(MessageHooksTest, PumpingDoesNothingWithoutAHostAndReportsQuitWithOne) {
    EXPECT_FALSE(pumpMessages());
    int pumped = 0;
    // Returns false on the first call and true on the second.
    installMessagePumpHook([&] { return ++pumped == 2; });
    EXPECT_FALSE(pumpMessages());
    EXPECT_TRUE(pumpMessages());
    installMessagePumpHook({});
    EXPECT_FALSE(pumpMessages());
    // Still 2: the pump after the removal no longer reached the hook.
    EXPECT_EQ(pumped, 2);
}

} // namespace
