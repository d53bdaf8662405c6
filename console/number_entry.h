// Reading numbers from the tool windows' edit fields and testing their ranges, with the
// program's fixed messages.
#pragma once

#include <QString>

#include <cstdint>

class QLineEdit;

namespace kelmor {

// Converts the field's text in the interpreter's integer forms. On failure shows "Please input
// correct number", gives the field the focus and returns false, leaving value unchanged.
bool ReadIntEdit(QLineEdit* edit, std::int32_t& value);
// The same in the interpreter's real form.
bool ReadFloatEdit(QLineEdit* edit, double& value);

// lo <= value <= hi; otherwise shows "Please input value between lo and hi" and returns
// false. The focus stays where it is: callers return it to their field.
bool CheckIntRange(std::int32_t lo, std::int32_t hi, std::int32_t value);
// The same for reals, the bounds in the written real form; a value that is not a number fails.
bool CheckFloatRange(double lo, double hi, double value);

// The written forms of the reports and recorded lines: "%d" and the general real form.
QString writtenInteger(std::int32_t value);
QString writtenReal(double value);

} // namespace kelmor
