#include "jpeg_picture.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// The pictures are compiled into the program's static library, whose resource initialiser the
// linker drops unless something calls it; Q_INIT_RESOURCE must stand outside any namespace.
static void registerStoredPictures() {
    Q_INIT_RESOURCE(pictures);
}

namespace kelmor {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return; it jumps back here.
struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf returnPoint;
};

void jumpOnError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JumpingErrorManager*>(info->err);
    std::longjmp(manager->returnPoint, 1);
}

// Warnings of a damaged stream are not printed; a readable picture is still shown.
void ignoreMessage(j_common_ptr) {}

// Plain data only lives between setjmp and longjmp, so no destructor is skipped.
bool decodeInto(const unsigned char* data, unsigned long size, QImage& image) {
    jpeg_decompress_struct info{};
    JumpingErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpOnError;
    errors.base.output_message = ignoreMessage;
    if (setjmp(errors.returnPoint) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width == 0 || info.output_height == 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB888);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return QImage();
    }
    QImage image;
    if (!decodeInto(reinterpret_cast<const unsigned char*>(bytes.constData()),
                    static_cast<unsigned long>(bytes.size()), image)) {
        return QImage();
    }
    return image;
}

QImage loadJpegPicture(const QString& resourcePath) {
    static const bool registered = (registerStoredPictures(), true);
    (void)registered;
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return QImage();
    }
    return decodeJpeg(file.readAll());
}

} // namespace kelmor
