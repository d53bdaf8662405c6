// The program's stored pictures are JPEG files; libjpeg turns them into images for the windows.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kelmor {

// Decodes JPEG bytes into an RGB image; a picture that libjpeg cannot read gives a null image.
QImage decodeJpeg(const QByteArray& bytes);

// Decodes a stored picture by its resource path (for example ":/pictures/splash.jpg").
QImage loadJpegPicture(const QString& resourcePath);

} // namespace kelmor
