// The library's error codes and the texts GetErrorInfo hands out.
#pragma once

#include <cstdint>
#include <string_view>

namespace palvane {

// Why the card stopped the motion (card_stop_reason.h, which reads it from the card's status
// words): declared here alone, so that the pre-compiler, which takes its error codes from here,
// does not see the card library's declarations.
enum class CardStopReason : std::uint8_t;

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
    // The card stopped the motion itself (servo alarm, motion error, limit switch); the text
    // names the axis and the reason.
    kCardStoppedMotion = 17,
    // PreCompile: the card still runs the motion of a previous program.
    kCardStillMoving = 18,
    // PreCompile: the program file cannot be read; the text says why.
    kProgramFileUnreadable = 19,
    kOutOfMemory = 20,
    // An exception the library did not expect reached an export.
    kInternalError = 21,
    // An export was called while another thread was inside the library or kept its block list;
    // the call did nothing. Reported to the calling thread alone (GetErrorInfo on it).
    kOtherThreadInside = 22,
    // QXInit: "XYTable.ini" lacks a value the table needs, or holds one it cannot work with;
    // the text names the section and the key. PreCompile refuses with it until a QXInit finds
    // the settings usable.
    kSettingsUnusable = 23,
    // A value of "XYTable.ini" could not be saved (the reference point, the tool-length number,
    // the coordinates QXFinal saves); the text says why. The file stays as it was.
    kSettingsNotSaved = 24,
};

// The text of an error code; never null (codes without a text of their own get a general one).
const char* errorText(std::uint8_t code);

// Whose motion the card stopped: the running program's, or that of a program whose run had
// ended (its whole list handed over) before the card stopped it.
enum class StoppedMotion : std::uint8_t {
    kThisRun,
    kPreviousProgram,
};
// The text of error 17 for a table axis (0 X, 1 Y, 2 Z) carried by a card axis (1 to 4).
const char* cardStopText(int tableAxis, int cardAxis, CardStopReason reason,
                         StoppedMotion motion = StoppedMotion::kThisRun);
// The text of error 17 when the coordinated status shows the error but no table axis does.
const char* coordinatedStopText(StoppedMotion motion = StoppedMotion::kThisRun);
// The reason alone ("伺服报警" and so on).
const char* stopReasonText(CardStopReason reason);

// Why a program file cannot be read.
enum class FileFault : std::uint8_t {
    kMissing,
    kNoPermission,
    kDirectory,
    kNotRegular,
    kReadFailed,
};
// The text of error 19 for a reason.
const char* fileFaultText(FileFault fault);

// What a value of "XYTable.ini" must be for the table to work with it (the bounds are those of
// card_ranges.h).
enum class SettingNeed : std::uint8_t {
    kPresent,               // the key is missing
    kPositiveNumber,        // a speed or an acceleration: a number greater than 0
    kNonZeroNumber,         // a factor that scales or divides: a number other than 0
    kCardAxis,              // a card axis: a whole number 1 to 4
    kServoCycle,            // microseconds: a whole number the card's sample time can be set to
    kAtLeast,               // a speed or an acceleration the card takes once converted: not below
                            // the smallest one, which the text names
    kDistinctCardAxes,      // two table axes ("x和y") on one card axis
    kPulsesPerUnit,         // a table axis's pulses per unit on its own card axis, either way
    kEquivalent,            // user units per pulse, either way
    kReciprocalScales,      // a card axis's "Equivalent" and its pulses per unit of the table
                            // axis it carries (the key): one scale (xytable_scales.h)
    kOtherAxisPulsesPerUnit // another table axis's pulses per unit on this card axis: a number
                            // not above the most pulses per unit, either way
};
// The text of error 23 for a key of a section and what its value lacks; `smallest` is the
// value named with kAtLeast.
const char* settingFaultText(std::string_view section, std::string_view key, SettingNeed need,
                             double smallest = 0.0);

// Why "XYTable.ini" could not be saved.
enum class SaveFault : std::uint8_t {
    kNoSpace,
    kTooLarge,
    kNoPermission,
    kReadOnlyFileSystem,
    kDirectoryInTheWay,
    kWriteFailed,
};
// The text of error 24 for a reason.
const char* saveFaultText(SaveFault fault);

} // namespace palvane
