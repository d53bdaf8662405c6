// The texts the program shows, by edition. Code writes every edition-dependent text in
// English; the edition's text set gives what is shown. The English and the Chinese edition
// are the same objects linked with a different text set. Texts that are Chinese in both
// editions are written in Chinese in the code and do not pass through here.
#pragma once

#include <QString>

namespace kelmor {

// The edition's text for an English text (a format string stays a format string); the
// English text itself when the set has no other.
const char* editionText(const char* english);

// Whether this is the Chinese edition.
bool isChineseEdition();

// The edition's text as a QString.
inline QString T(const char* english) { return QString::fromUtf8(editionText(english)); }

} // namespace kelmor
