// Why the card stopped the motion, read from its status words: the one reading that the NC
// library (error 17) and the operator program's G-code commands (their own messages) share.
// Each side keeps its own texts for the reasons. Header-only, beside palvane.h: the layers
// above see the library's public headers, not its own, and the library exports no C++.
#pragma once

#include "qx820.h"

#include <cstdint>
#include <optional>

namespace palvane {

// Why the card stopped an axis, as its status word shows it.
enum class CardStopReason : std::uint8_t {
    kServoAlarm,
    kMotionError,
    kPositiveLimit,
    kNegativeLimit,
};

// The coordinated status bits with which the card reports that an axis error stopped, or
// would stop, the path.
inline constexpr std::uint16_t kCoordinatedStopBits = CrdAxisErr | CrdMtnErr;

// Why an axis status word says the card stopped the axis: an alarm before a motion error
// before a limit switch; none when it shows none of them.
constexpr std::optional<CardStopReason> axisStopReason(std::uint16_t axisStatus) {
    if ((axisStatus & stsServoAlm) != 0) {
        return CardStopReason::kServoAlarm;
    }
    if ((axisStatus & stsMtnErr) != 0) {
        return CardStopReason::kMotionError;
    }
    if ((axisStatus & stsPosLmtTriggered) != 0) {
        return CardStopReason::kPositiveLimit;
    }
    if ((axisStatus & stsNegLmtTriggered) != 0) {
        return CardStopReason::kNegativeLimit;
    }
    return std::nullopt;
}

// Whether the coordinated status word says the card stopped the path on an error.
constexpr bool coordinatedStopShown(std::uint16_t coordinatedStatus) {
    return (coordinatedStatus & kCoordinatedStopBits) != 0;
}

} // namespace palvane
