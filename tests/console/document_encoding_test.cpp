// The forms in which documents come: each is found from the file's bytes, shown as the right
// text, and written back byte for byte.
#include "document_encoding.h"

#include <gtest/gtest.h>

namespace kelmor {
namespace {

constexpr char kGb18030[] = "GB18030";
constexpr char kWindows1252[] = "windows-1252";

// One file and what decoding it must give. bytes is both the input and the expected output of
// writing back, so a row needs no separate output field.
struct FormCase {
    const char* name;
    QByteArray bytes;
    const char* codePage;
    TextEncoding encoding;
    LineEnding lineEnding;
    bool finalLineBreak;
    QString text;
};

TEST(DocumentEncodingTest, EachFormIsFoundShownRightAndWrittenBackByteForByte) {
    // The UTF-8 row names windows-1252 and still expects UTF-8: the byte order mark counts before
    // the code page. In the raw row 0x81 followed by 0x20 is no GB18030 pair and 0xFF starts none,
    // so each byte is shown as the Latin-1 character of the same value. The empty file counts as
    // ending in a line break.
    const FormCase cases[] = {
        {"ASCII, LF", "QX_Axis(1)\nQX_ClrSts()\n", kGb18030, TextEncoding::Utf8, LineEnding::Lf,
         true, "QX_Axis(1)\nQX_ClrSts()\n"},
        {"UTF-8 with BOM, CR LF", "\xEF\xBB\xBFQX_Axis(1) ;\xE8\xBD\xB4\r\n", kWindows1252,
         TextEncoding::Utf8WithBom, LineEnding::CrLf, true, QString::fromUtf8("QX_Axis(1) ;轴\n")},
        {"GBK comment, CR LF", "QX_Axis(1) ;\xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD\r\nQX_ClrSts()\r\n",
         kGb18030, TextEncoding::AnsiCodePage, LineEnding::CrLf, true,
         QString::fromUtf8("QX_Axis(1) ;中文注释\nQX_ClrSts()\n")},
        {"Latin-1 comment, no last line break", "QX_Axis(2) ;r\xE9glage\xA0\x81", kWindows1252,
         TextEncoding::AnsiCodePage, LineEnding::Lf, false,
         QString::fromUtf8("QX_Axis(2) ;réglage\u00A0\u0081")},
        {"neither UTF-8 nor GBK", "QX_Axis(1) ;\x81\x20\xFF\n", kGb18030, TextEncoding::RawBytes,
         LineEnding::Lf, true, QString::fromLatin1("QX_Axis(1) ;\x81\x20\xFF\n")},
        {"empty", "", kGb18030, TextEncoding::Utf8, LineEnding::Lf, true, ""},
    };
    for (const FormCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<DecodedDocument> decoded = decodeDocument(test.bytes, test.codePage);
        // Stops the whole test, later rows included, because the lines below read the optional.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->form.encoding, test.encoding);
        EXPECT_EQ(decoded->form.lineEnding, test.lineEnding);
        EXPECT_EQ(decoded->form.finalLineBreak, test.finalLineBreak);
        EXPECT_EQ(decoded->text, test.text);
        // A copy, since decoded is const and encodeDocument can change the form it is given; the
        // last check shows that writing back unedited text does not.
        DocumentForm form = decoded->form;
        EXPECT_EQ(encodeDocument(decoded->text, form), test.bytes);
        EXPECT_EQ(form.encoding, test.encoding);
    }
}

TEST(DocumentEncodingTest, AnEditIsWrittenInTheFileForm) {
    const QByteArray gbk("QX_Axis(1) ;\xD6\xD0\xCE\xC4\r\n");
    std::optional<DecodedDocument> decoded = decodeDocument(gbk, kGb18030);
    ASSERT_TRUE(decoded.has_value());
    // The added line has no break of its own. The form, taken from a file that ended in one,
    // supplies the CR LF, and 中 becomes the GBK bytes D6 D0.
    EXPECT_EQ(encodeDocument(decoded->text + QString::fromUtf8("QX_ClrSts() ;中"), decoded->form),
              gbk + "QX_ClrSts() ;\xD6\xD0\r\n");

    // Characters the raw-byte form did not come with are written as UTF-8; the bytes it kept
    // stay as they were.
    decoded = decodeDocument("\x81\xFF\n", kGb18030);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(encodeDocument(decoded->text + QString::fromUtf8("轴"), decoded->form),
              QByteArray("\x81\xFF\n\xE8\xBD\xB4\n"));
}

TEST(DocumentEncodingTest, ATextTheCodePageCannotHoldIsWrittenAsUtf8InsteadOfLosingCharacters) {
    std::optional<DecodedDocument> decoded = decodeDocument("r\xE9glage\r\n", kWindows1252);
    ASSERT_TRUE(decoded.has_value());
    DocumentForm form = decoded->form;
    // The é that came as E9 goes out as C3 A9: the whole text changes to UTF-8, so the file never
    // mixes two encodings. The line ends stay CR LF.
    EXPECT_EQ(encodeDocument(decoded->text + QString::fromUtf8("轴"), form),
              QByteArray("r\xC3\xA9glage\r\n\xE8\xBD\xB4\r\n"));
    // The change is recorded in the caller's form, so a later write with the same form starts from
    // UTF-8.
    EXPECT_EQ(form.encoding, TextEncoding::Utf8);
    EXPECT_EQ(form.lineEnding, LineEnding::CrLf);
}

TEST(DocumentEncodingTest, NewDocumentsAreUtf8WithALineBreakAfterTheLastLine) {
    // A form that no file filled in stands for UTF-8 without a mark, LF, and a final line break.
    DocumentForm form;
    EXPECT_EQ(encodeDocument(QString::fromUtf8("QX_Axis(1) ;轴"), form),
              QByteArray("QX_Axis(1) ;\xE8\xBD\xB4\n"));
}

TEST(DocumentEncodingTest, MixedLineEndsAreShownAsLinesAndTheMostCommonIsKept) {
    // CR LF stands after a, b and e, LF after c and a lone CR after d, so CR LF wins by three to
    // one to one.
    const std::optional<DecodedDocument> decoded =
        decodeDocument("a\r\nb\r\nc\nd\re\r\n", kGb18030);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->text, "a\nb\nc\nd\ne\n");
    EXPECT_EQ(decoded->form.lineEnding, LineEnding::CrLf);
}

TEST(DocumentEncodingTest, BytesWithANulAreNotText) {
    // The length is given because a QByteArray made from a plain literal would end at the NUL: ten
    // characters, the line break, the NUL and 0x01 make 13.
    EXPECT_FALSE(decodeDocument(QByteArray("QX_Axis(1)\n\0\x01", 13), kGb18030).has_value());
    // UTF-16 text with its byte order mark is refused as well, for the NUL in each of its letters.
    EXPECT_FALSE(decodeDocument(QByteArray("\xFF\xFEQ\0X\0", 6), kWindows1252).has_value());
}

TEST(DocumentEncodingTest, TheEditionsCodePageIsWindows1252InTheEnglishEdition) {
    EXPECT_EQ(editionCodePage(), kWindows1252);
}

} // namespace
} // namespace kelmor
