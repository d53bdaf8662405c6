// What the G-code commands of the table window show: each box as a plain value (text, caption,
// icon and buttons), so that the commands run and are tested without a window. The error
// boxes of the NC library keep their Chinese caption and prefix in both editions; the
// messages follow the edition.
#pragma once

#include "card_stop_reason.h"
#include "platform/message_hooks.h"

#include <QString>

#include <cstdint>

namespace kelmor {

struct GCodeMessage {
    QString text;
    QString caption; // empty: the window's own caption (a plain message)
    unsigned flags = qxplatform::kMbOk;

    bool operator==(const GCodeMessage&) const = default;
};

// Captions of the NC library's error boxes.
inline constexpr const char* kPrecompileErrorCaption = "预编译错误";
inline constexpr const char* kCompileErrorCaption = "编译错误";

// The box of a failed PreCompile or a ReadCurrent that returned -1: "错误：", the library's
// message, CR LF, "at line " and the line.
GCodeMessage ncErrorBox(const char* caption, const char* libraryMessage, std::int32_t line);

// Plain messages of the edition.
GCodeMessage runFinishedMessage();
GCodeMessage limitStopMessage();
GCodeMessage documentMustBeSavedMessage();
GCodeMessage segmentFinishedMessage();
GCodeMessage cardCommandErrorMessage();
// Pause: the card refused the stop three times.
GCodeMessage pauseRefusedBox();
// Resume: the card refused to reopen the segment list.
GCodeMessage addListRefusedBox(std::int16_t status);
// The card ended the motion by itself: which table axis (X, Y, Z), which card axis, and why
// (the NC library's reading of the axis's status word, palvane::axisStopReason).
GCodeMessage cardStoppedMessage(int tableAxis, int cardAxis, palvane::CardStopReason reason);
// The card ended the motion by itself and no table axis shows why: only its coordinated status
// does.
GCodeMessage pathStoppedMessage();
// A parameter single block was not sent: the table axis that holds the table and why.
GCodeMessage blockRefusedMessage(int tableAxis, int cardAxis, palvane::CardStopReason reason);
// A program file of the window could not be written (its name).
GCodeMessage programFileNotWrittenMessage(const char* fileName);
// The angle of a parameter arc outside -360..360.
GCodeMessage angleRangeMessage(double lo, double hi);

} // namespace kelmor
