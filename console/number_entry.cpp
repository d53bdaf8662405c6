/*
 * Turns the text of an edit field into a number and checks numbers against bounds, reporting a
 * failure to the operator in a message box. Reading and range checking are separate steps: a
 * caller should check the value only after a read returned true, since a failed read leaves its
 * variable as it was.
 */
#include "number_entry.h"

#include "command_numbers.h"
#include "operator_dialogs.h"
#include "text_format.h"
#include "text_set.h"

#include "platform/number_format.h"

#include <QLineEdit>

#include <optional>

namespace kelmor {
namespace {

// The field's text as the conversions take it; spaces typed around the number do no harm.
std::string fieldText(const QLineEdit* edit) {
    return edit->text().trimmed().toStdString();
}

// One failure path serves both number types: an empty optional means the text did not convert, and
// value is written only past that test.
template <typename Number>
bool acceptOrComplain(QLineEdit* edit, const std::optional<Number>& converted, Number& value) {
    if (!converted) {
        showPlainMessage(T("Please input correct number"));
        edit->setFocus();
        return false;
    }
    value = *converted;
    return true;
}

} // namespace

bool ReadIntEdit(QLineEdit* edit, std::int32_t& value) {
    return acceptOrComplain(edit, convertCommandInteger(fieldText(edit)), value);
}

bool ReadFloatEdit(QLineEdit* edit, double& value) {
    return acceptOrComplain(edit, convertCommandReal(fieldText(edit)), value);
}

bool CheckIntRange(std::int32_t lo, std::int32_t hi, std::int32_t value) {
    if (lo <= value && value <= hi) {
        return true;
    }
    showPlainMessage(fillPlaceholders(T("Please input value between %d and %d"),
                                      {writtenInteger(lo), writtenInteger(hi)}));
    return false;
}

bool CheckFloatRange(double lo, double hi, double value) {
    // Testing for value < lo || value > hi instead would let NaN through, as those comparisons are
    // false for it as well.
    if (lo <= value && value <= hi) { // false for NaN
        return true;
    }
    showPlainMessage(fillPlaceholders(T("Please input value between %g and %g"),
                                      {writtenReal(lo), writtenReal(hi)}));
    return false;
}

QString writtenInteger(std::int32_t value) {
    return QString::number(value);
}

QString writtenReal(double value) {
    return QString::fromStdString(qxplatform::formatGeneralReal(value));
}

} // namespace kelmor
