// The library's error codes and the texts GetErrorInfo hands out.
#pragma once

#include <cstdint>

namespace palvane {

enum TNCErrorCode : std::uint8_t {
    kNoError = 0,
    kBlockNumberMissing = 1,
    kProgramEndMissing = 2,
    kBlockNumberNotFirst = 3,
    kSubprogramCallError = 4,
    kMalformedNumber = 5,
    kNumberMissing = 6,
    kCodeWithoutCoordinates = 7,
    kOutOfRange = 8,
    kInvalidArc = 9,
    kCompensationAlreadyOn = 10,
    kCompensationNotOn = 11,
    kNoMotionWithCompensation = 12,
    kCompensationNoSegment = 13,
    kCardCallFailed = 14,
    kMotionRefused = 15,
    kContourLabelNotFound = 16,
};

// The text of an error code; never null (codes without a text of their own get a general one).
const char* errorText(std::uint8_t code);

} // namespace palvane
