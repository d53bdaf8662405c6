// The one reading of the card's status words that says why the card stopped the motion, as the
// NC library and the operator program's G-code commands both take it from the library's
// public header.
#include "card_stop_reason.h"

#include "qx820.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using palvane::CardStopReason;

// Each row hands axisStopReason one whole status word. The reasons rank servo alarm, motion error,
// positive limit, negative limit, and the highest one set wins: stsMtnErr | stsServoAlm gives
// kServoAlarm. Ordinary state bits such as stsMtnDone, and stsHostCmdErr too, must give nullopt.
TEST(CardStopReasonTest, AnAxisStatusWordNamesItsFirstReasonInOrderOfWeight) {
    const struct {
        const char* name;
        std::uint16_t status;
        std::optional<CardStopReason> reason;
    } cases[] = {
        {"nothing wrong", stsMtnDone | stsAxisOn | stsLoopClosed | stsLmtOn, std::nullopt},
        {"servo alarm", stsServoAlm, CardStopReason::kServoAlarm},
        {"motion error", stsMtnErr, CardStopReason::kMotionError},
        {"positive limit", stsPosLmtTriggered, CardStopReason::kPositiveLimit},
        {"negative limit", stsNegLmtTriggered, CardStopReason::kNegativeLimit},
        {"alarm before error", stsMtnErr | stsServoAlm, CardStopReason::kServoAlarm},
        {"error before limit", stsPosLmtTriggered | stsMtnErr, CardStopReason::kMotionError},
        {"positive before negative", stsNegLmtTriggered | stsPosLmtTriggered,
         CardStopReason::kPositiveLimit},
        {"every reason", stsServoAlm | stsMtnErr | stsPosLmtTriggered | stsNegLmtTriggered,
         CardStopReason::kServoAlarm},
        {"host command error is no stop", stsHostCmdErr | stsBrkReached | stsCaptured,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // EXPECT lets the remaining rows run after a mismatch, so the row's name is streamed to
        // tell which one failed.
        EXPECT_EQ(palvane::axisStopReason(c.status), c.reason) << c.name;
    }
}

// Either CrdAxisErr or CrdMtnErr is enough, and CrdAllDone beside CrdAxisErr does not hide the
// stop. CrdCmdErr, CrdAccAlarm and CrdNoMap stay false even when set together.
TEST(CardStopReasonTest, TheCoordinatedStatusShowsAStopByItsAxisOrMotionErrorBit) {
    const struct {
        std::uint16_t status;
        bool stopped;
    } cases[] = {
        {CrdAllDone | CrdListEnded | CrdAuStpOn, false},
        {CrdAllDone | CrdAxisErr, true},
        {CrdMtnErr, true},
        {CrdCmdErr | CrdAccAlarm | CrdNoMap, false},
    };
    for (const auto& c : cases) {
        // These rows have no name, so a failure prints the status as a decimal number.
        EXPECT_EQ(palvane::coordinatedStopShown(c.status), c.stopped) << c.status;
    }
}

} // namespace
