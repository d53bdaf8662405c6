// The stored pictures decode with libjpeg; damaged bytes give an empty image, never a crash.
#include "jpeg_picture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray storedSplash() {
    kelmor::loadJpegPicture(":/pictures/splash.jpg"); // registers the stored pictures
    QFile file(":/pictures/splash.jpg");
    // A failed open only marks the test as failed here, because ASSERT cannot be used in a
    // function that returns a value; readAll() then gives an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(JpegPictureTest, TheStoredPicturesDecodeAtTheirSizes) {
    const QImage splash = kelmor::loadJpegPicture(":/pictures/splash.jpg");
    EXPECT_EQ(splash.size(), QSize(497, 353));
    const QImage tile = kelmor::loadJpegPicture(":/pictures/background_tile.jpg");
    EXPECT_EQ(tile.size(), QSize(179, 142));
    EXPECT_TRUE(kelmor::loadJpegPicture(":/pictures/missing.jpg").isNull());
}

TEST(JpegPictureTest, DamagedBytesGiveAnEmptyImage) {
    const QByteArray splash = storedSplash();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray wrongMarker = splash;
    // Writing through operator[] detaches this copy, so splash keeps its bytes for the cases
    // below. A JPEG stream opens with FF D8; the copy opens with FF 00 and is otherwise complete.
    wrongMarker[1] = 0x00;
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a picture", QByteArray("plain text, no picture at all")},
        {"start marker only", splash.left(2)},
        {"header cut short", splash.left(40)},
        {"wrong start marker", wrongMarker},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_TRUE(kelmor::decodeJpeg(test.bytes).isNull());
    }
}

TEST(JpegPictureTest, APictureCutInItsDataStillDecodesToItsSize) {
    const QByteArray splash = storedSplash();
    // The size stands in the header near the start, so half the bytes still give the full 497 x
    // 353. Only the size is checked, not the pixels whose data was cut off.
    const QImage image = kelmor::decodeJpeg(splash.left(splash.size() / 2));
    EXPECT_EQ(image.size(), QSize(497, 353));
}

} // namespace
