// Where a new document window goes: cascaded from the document area's top left corner, one
// title bar further for each window already open, and always wholly inside the visible area,
// so that its title bar, its buttons and its bottom edge can be reached.
#pragma once

#include <QRect>

namespace kelmor {

// The frame of the document window that opens after `openWindows` others, in an area of the
// given size (the document area's viewport). The window takes two thirds of the area, at least
// the minimum size when the area has room for it.
QRect newDocumentFrame(const QSize& area, int openWindows, int cascadeStep);

} // namespace kelmor
