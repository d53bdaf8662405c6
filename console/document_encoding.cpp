#include "document_encoding.h"

#include "text_set.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kelmor {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
constexpr char kUtf8Name[] = "UTF-8";
constexpr char kChineseCodePage[] = "GB18030";
constexpr char kWesternCodePage[] = "windows-1252";

// A byte-order mark inside the text stays a character, and nothing carries over between calls.
constexpr auto kExactFlags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// The bytes decoded in the named encoding, when they decode without error and the text
// encodes back to exactly these bytes.
std::optional<QString> decodeLosslessly(const QByteArray& bytes, const char* encoding) {
    QStringDecoder decoder(encoding, kExactFlags);
    if (!decoder.isValid()) {
        return std::nullopt;
    }
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    QStringEncoder encoder(encoding, kExactFlags);
    const QByteArray back = encoder.encode(text);
    if (encoder.hasError() || back != bytes) {
        return std::nullopt;
    }
    return text;
}

// Raw bytes are one character each; characters typed beyond them are written as UTF-8.
QByteArray encodeRawBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    QString wide;
    for (const QChar ch : text) {
        if (ch.unicode() <= 0xFF) {
            bytes += wide.toUtf8();
            wide.clear();
            bytes += static_cast<char>(ch.unicode());
        } else {
            wide += ch;
        }
    }
    return bytes + wide.toUtf8();
}

QByteArray encodeCharacters(const QString& text, DocumentForm& form) {
    switch (form.encoding) {
    case TextEncoding::Utf8: return text.toUtf8();
    case TextEncoding::Utf8WithBom: return kUtf8Bom + text.toUtf8();
    case TextEncoding::RawBytes: return encodeRawBytes(text);
    case TextEncoding::AnsiCodePage: break;
    }
    QStringEncoder encoder(form.codePage.constData(), kExactFlags);
    if (encoder.isValid()) {
        QByteArray bytes = encoder.encode(text);
        if (!encoder.hasError()) {
            return bytes;
        }
    }
    form.encoding = TextEncoding::Utf8;
    form.codePage.clear();
    return text.toUtf8();
}

// The line ending most of the file's line breaks use; LF for a file without any.
LineEnding dominantLineEnding(const QByteArray& bytes) {
    const qsizetype crLf = bytes.count("\r\n");
    const qsizetype lf = bytes.count('\n') - crLf;
    return crLf > 0 && crLf >= lf ? LineEnding::CrLf : LineEnding::Lf;
}

} // namespace

QByteArray editionCodePage() {
    return isChineseEdition() ? kChineseCodePage : kWesternCodePage;
}

std::optional<DecodedDocument> decodeDocument(const QByteArray& bytes, const QByteArray& codePage) {
    if (bytes.contains('\0')) {
        return std::nullopt;
    }
    DecodedDocument result;
    std::optional<QString> text;
    if (bytes.startsWith(kUtf8Bom)) {
        text = decodeLosslessly(bytes.mid(kUtf8Bom.size()), kUtf8Name);
        result.form.encoding = TextEncoding::Utf8WithBom;
    }
    if (!text) {
        text = decodeLosslessly(bytes, kUtf8Name);
        result.form.encoding = TextEncoding::Utf8;
    }
    if (!text && !codePage.isEmpty()) {
        text = decodeLosslessly(bytes, codePage.constData());
        result.form.encoding = TextEncoding::AnsiCodePage;
        result.form.codePage = codePage;
    }
    if (!text) {
        text = QString::fromLatin1(bytes);
        result.form.encoding = TextEncoding::RawBytes;
        result.form.codePage.clear();
    }
    result.form.lineEnding = dominantLineEnding(bytes);
    result.form.finalLineBreak = bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r');
    // As an editor shows them: CR LF and a lone CR are line breaks like LF.
    result.text = text->replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    return result;
}

QByteArray encodeDocument(const QString& text, DocumentForm& form) {
    QString written = text;
    if (form.finalLineBreak && !written.isEmpty() && !written.endsWith('\n')) {
        written += '\n';
    }
    if (form.lineEnding == LineEnding::CrLf) {
        written.replace('\n', QStringLiteral("\r\n"));
    }
    return encodeCharacters(written, form);
}

} // namespace kelmor
