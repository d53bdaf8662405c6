#include "document_placement.h"

#include <algorithm>

namespace kelmor {
namespace {

constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;

} // namespace

QRect newDocumentFrame(const QSize& area, int openWindows, int cascadeStep) {
    const int width = std::min(area.width(), std::max(kMinimumWidth, area.width() * 2 / 3));
    const int height = std::min(area.height(), std::max(kMinimumHeight, area.height() * 2 / 3));
    const int step = std::max(1, cascadeStep);
    // The cascade starts again at the corner once the next window would leave the area.
    const int places = std::min(area.width() - width, area.height() - height) / step + 1;
    const int offset = (std::max(0, openWindows) % std::max(1, places)) * step;
    return QRect(offset, offset, std::max(0, width), std::max(0, height));
}

} // namespace kelmor
