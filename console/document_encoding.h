// How a document's file is written: its character encoding, its line ending and whether its
// last line ends with a line break. Opening a file finds its form, and saving writes the text
// back in that form, so that a file opened and saved without an edit keeps every byte, even
// when it came from another system (a GBK comment from a Chinese Windows machine, CR LF
// line ends, a UTF-8 byte-order mark).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelmor {

enum class TextEncoding {
    Utf8,         // UTF-8 without a byte-order mark (also plain ASCII); new documents
    Utf8WithBom,  // UTF-8 behind the byte-order mark EF BB BF
    AnsiCodePage, // the code page named in DocumentForm::codePage
    RawBytes,     // none of these decodes losslessly: every byte is kept as one character
};

enum class LineEnding { Lf, CrLf };

struct DocumentForm {
    TextEncoding encoding = TextEncoding::Utf8;
    // The code page's name for AnsiCodePage (as Qt's converters know it).
    QByteArray codePage;
    LineEnding lineEnding = LineEnding::Lf;
    // A text that does not end with a line break gets one when saved.
    bool finalLineBreak = true;
};

// The ANSI code page of the edition, which Windows tools of its language write: GB18030
// (a superset of GBK) for the Chinese edition, Windows-1252 for the English one.
QByteArray editionCodePage();

struct DecodedDocument {
    // The text with every line break as '\n'.
    QString text;
    // encodeDocument (text, form) gives back exactly the file's bytes, except for what this
    // model cannot hold: a file that mixes CR LF and LF line ends, or has a lone CR.
    DocumentForm form;
};

// The file's text and form; nullopt when the bytes are not text (they hold a NUL byte).
// Each encoding is accepted only when the text it gives encodes back to the same bytes:
// UTF-8 (with or without the byte-order mark), then the code page, then raw bytes.
std::optional<DecodedDocument> decodeDocument(const QByteArray& bytes, const QByteArray& codePage);

// The text ('\n' line breaks) as the form writes it. A text the code page cannot hold (a
// character typed that it lacks) switches the form to UTF-8 rather than lose characters.
QByteArray encodeDocument(const QString& text, DocumentForm& form);

} // namespace kelmor
