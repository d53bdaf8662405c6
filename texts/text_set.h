// The texts the program shows, by edition. Code writes every edition-dependent text in
// English; the edition's text set gives what is shown. The English and the Chinese edition
// are the same objects linked with a different text set. Texts that are Chinese in both
// editions are written in Chinese in the code and do not pass through here.
#pragma once

#include <QString>

#include <string>

namespace kelmor {

// The edition's text for an English text (a format string stays a format string); the
// English text itself when the set has no other.
const char* editionText(const char* english);

// Whether this is the Chinese edition.
bool isChineseEdition();

// The edition's text as a QString.
inline QString T(const char* english) {
    return QString::fromUtf8(editionText(english));
}

// The separator of a text key with a context: the same English text that an edition shows in
// two ways is looked up as context, kContextSeparator, English. Tables write such a key as
// "context" "\x04" "English", so that no letter of the English text joins the escape.
inline constexpr char kContextSeparator = '\x04';

// The edition's text for an English text that depends on where it stands (the Chinese edition
// captions "Loop Closed" one way on the status frame and another after a pulse-card layout);
// the English text itself when the set has no other.
inline QString TIn(const char* context, const char* english) {
    const std::string key = std::string(context) + kContextSeparator + english;
    const char* text = editionText(key.c_str());
    return QString::fromUtf8(text == key.c_str() ? english : text);
}

} // namespace kelmor
