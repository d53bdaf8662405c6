/*
 * Builds the boxes of the G-code commands as values of text, caption and flags; nothing here shows
 * a box or keeps state between calls. The English literals double as lookup keys, so most builders
 * pass them through text() first and put names or numbers in afterwards. The two axis reports meet
 * in axisMessage, which picks between wording that names an axis and wording for the whole path.
 */
#include "gcode_run_texts.h"

#include "text_set.h"

#include <array>

namespace kelmor {

namespace {

// The context of this unit's edition texts, so that they never meet another window's texts
// of the same English.
constexpr const char* kContext = "G-code run";

// Rewording a literal passed here also changes the key that is looked up under kContext.
QString text(const char* english) {
    return TIn(kContext, english);
}

GCodeMessage plain(const char* english) {
    return {text(english), QString(), qxplatform::kMbOk};
}

// Indexed by the table axis (0 to 2), not the card axis; its size is also the bound that
// axisMessage checks.
constexpr std::array<const char*, 3> kTableAxisNames = {"X", "Y", "Z"};

// The window's own words for each reason the library reads from an axis status word.
const char* reasonText(palvane::CardStopReason reason) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a newly added reason.
    switch (reason) {
    case palvane::CardStopReason::kServoAlarm: return "servo alarm";
    case palvane::CardStopReason::kMotionError: return "motion error";
    case palvane::CardStopReason::kPositiveLimit: return "positive limit switch triggered";
    case palvane::CardStopReason::kNegativeLimit: return "negative limit switch triggered";
    }
    return "";
}

GCodeMessage warning(const QString& shown) {
    return {shown, QString(), qxplatform::kMbOk | qxplatform::kMbIconWarning};
}

// A warning that names a table axis and the reason the card reports for it; the path-wide
// text when no table axis is named.
GCodeMessage axisMessage(const char* axisText, const char* pathText, int tableAxis, int cardAxis,
                         palvane::CardStopReason reason) {
    // Tested before the index is cast: -1 selects the path text here, where the cast would turn it
    // into a huge index. The card axis and reason are dropped in this case.
    if (tableAxis < 0 || tableAxis >= static_cast<int>(kTableAxisNames.size())) {
        return warning(text(pathText));
    }
    // Each arg fills the lowest placeholder left, so the calls must stay in this order. Table axis
    // 1 on card axis 2 with kServoAlarm gives, in English, "Y axis (card axis 2), servo alarm".
    return warning(text(axisText)
                       .arg(QString::fromUtf8(kTableAxisNames[static_cast<std::size_t>(tableAxis)]))
                       .arg(cardAxis)
                       .arg(text(reasonText(reason))));
}

constexpr const char* kRunStoppedByAxis =
    "The card stopped the G code run: %1 axis (card axis %2), %3";
// Shared by pathStoppedMessage and the fallback of cardStoppedMessage, so both give the same box.
constexpr const char* kRunStoppedOnPath =
    "The card stopped the G code run: coordinated motion error";

} // namespace

// A null library message becomes empty text, so the box still shows its prefix and the line
// number.
GCodeMessage ncErrorBox(const char* caption, const char* libraryMessage, std::int32_t line) {
    const QString message = QString::fromUtf8(libraryMessage != nullptr ? libraryMessage : "");
    return {QStringLiteral("错误：") + message + QStringLiteral("\r\nat line ") +
                QString::number(line),
            QString::fromUtf8(caption), qxplatform::kMbOk | qxplatform::kMbIconError};
}

GCodeMessage runFinishedMessage() {
    return plain("G code file running finished");
}

GCodeMessage limitStopMessage() {
    return plain("Limit switch triggered while running G code file");
}

GCodeMessage documentMustBeSavedMessage() {
    return plain("To run the G code file, the current document must be saved");
}

GCodeMessage segmentFinishedMessage() {
    return plain("Current Segment Finished");
}

GCodeMessage cardCommandErrorMessage() {
    return plain("QX command executing error!");
}

GCodeMessage pauseRefusedBox() {
    return {text("Command Error!"), text("Error"), qxplatform::kMbOk};
}

GCodeMessage addListRefusedBox(std::int16_t status) {
    return {text("QX_AddList returns") + QString::number(status), text("Engrave"),
            qxplatform::kMbOk};
}

GCodeMessage cardStoppedMessage(int tableAxis, int cardAxis, palvane::CardStopReason reason) {
    return axisMessage(kRunStoppedByAxis, kRunStoppedOnPath, tableAxis, cardAxis, reason);
}

GCodeMessage pathStoppedMessage() {
    return warning(text(kRunStoppedOnPath));
}

GCodeMessage blockRefusedMessage(int tableAxis, int cardAxis, palvane::CardStopReason reason) {
    return axisMessage("The single block was not sent: %1 axis (card axis %2), %3",
                       "The single block was not sent: coordinated motion error", tableAxis,
                       cardAxis, reason);
}

GCodeMessage programFileNotWrittenMessage(const char* fileName) {
    return {text("%1 could not be written in the program directory").arg(fileName), QString(),
            qxplatform::kMbOk | qxplatform::kMbIconError};
}

// The looked-up text is the printf format itself, so each edition's text must keep two
// floating-point conversions, low bound first. With %g, -360.0 and 360.0 appear as -360 and 360.
GCodeMessage angleRangeMessage(double lo, double hi) {
    // The range message of the number-entry routines, with its edition text.
    return {QString::asprintf(editionText("Please input value between %g and %g"), lo, hi),
            QString(), qxplatform::kMbOk};
}

} // namespace kelmor
