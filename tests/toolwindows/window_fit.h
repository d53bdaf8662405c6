// Whether a window shows every control whole: inside its client area and no smaller than the
// control's text and frame need.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

namespace kelmor::test {

inline void expectEveryControlWhole(QWidget& window) {
    if (QLayout* layout = window.layout()) {
        // Laid out at the window's size also while the window is hidden.
        layout->activate();
        layout->setGeometry(window.rect());
    }
    // A hidden window's controls take their places (and lay out their own controls) when the
    // window is drawn.
    window.grab();
    const QRect client = window.rect();
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // A combo box's own line edit is part of the box.
        const bool ownEdit = qobject_cast<QComboBox*>(control->parentWidget()) != nullptr;
        const bool kind = qobject_cast<QAbstractButton*>(control) != nullptr ||
                          qobject_cast<QLabel*>(control) != nullptr ||
                          qobject_cast<QComboBox*>(control) != nullptr ||
                          qobject_cast<QGroupBox*>(control) != nullptr ||
                          (qobject_cast<QLineEdit*>(control) != nullptr && !ownEdit);
        if (!kind || !control->isVisibleTo(&window)) {
            continue;
        }
        SCOPED_TRACE(control->objectName().toStdString());
        const QRect placed(control->mapTo(&window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(client.contains(placed))
            << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height()
            << " outside " << client.width() << "x" << client.height();
        QSize needed = control->minimumSizeHint();
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            // The style's wish for wide buttons aside: the caption and the button's margins.
            needed.setWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                            2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin));
        }
        EXPECT_GE(control->width(), needed.width());
        EXPECT_GE(control->height(), needed.height());
    }
}

} // namespace kelmor::test
