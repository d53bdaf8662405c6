// Fills the C-style placeholders ("%d", "%g", "%s") of an edition's text in order with texts
// already written in their forms, so that a translated text may keep its own wording.
#pragma once

#include <QString>

#include <initializer_list>

namespace kelmor {

// Each "%" followed by a letter takes the next value; "%%" gives "%"; surplus placeholders
// stay as written.
QString fillPlaceholders(const QString& format, std::initializer_list<QString> values);

} // namespace kelmor
