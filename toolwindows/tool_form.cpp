#include "tool_form.h"

#include "session.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QWindow>

#include <algorithm>

namespace kelmor {
namespace {
constexpr int kNarrowScreen = 800;
constexpr int kWideScreen = 1024;
constexpr QPoint kNarrowPlace(0, 0);
constexpr QPoint kEightHundredPlace(0, 70);
constexpr QPoint kWidePlace(100, 145);
} // namespace

QPoint placeForScreenWidth(int screenWidth, QPoint designed) {
    if (screenWidth < kNarrowScreen) {
        return kNarrowPlace;
    }
    if (screenWidth == kNarrowScreen) {
        return kEightHundredPlace;
    }
    if (screenWidth >= kWideScreen) {
        return kWidePlace;
    }
    return designed;
}

TToolForm::TToolForm(const ToolWindowContext& context, const char* objectName)
    : QDialog(context.parent), id_(context.id), session_(context.session), host_(context.host) {
    setObjectName(objectName);
    // A dialog border without the help button; the parent keeps it above the main window.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
}

void TToolForm::placeByScreenWidth(QPoint designed) {
    QPoint place = placeForScreenWidth(session_.ScreenWidth, designed);
    if (session_.ScreenWidth >= kNarrowScreen) {
        // Below the main window's toolbars, whose items stay within reach: (0, 70) was below a
        // single toolbar row, and a designed place may lie over the second.
        place.setY(std::max(place.y(), mainToolbarsBottom()));
    }
    // The frame goes there once the showing has laid the window out (showEvent).
    placeAtShowing_ = place;
}

int TToolForm::mainToolbarsBottom() const {
    int bottom = 0;
    if (auto* mainWindow = qobject_cast<QMainWindow*>(parentWidget())) {
        for (QToolBar* toolbar : mainWindow->findChildren<QToolBar*>()) {
            if (toolbar->isVisible() && !toolbar->isFloating()) {
                bottom = std::max(bottom, toolbar->mapToGlobal(QPoint(0, toolbar->height())).y());
            }
        }
    }
    return bottom;
}

void TToolForm::moveFrameTo(QPoint place) {
    // The frame's corner goes to the place at every showing. At the first showing of a window
    // whose frame the window system has not drawn yet, move() would put the client area there:
    // the window system is asked to put the frame there instead. That request holds only while
    // the window system's window has the widget's size: a window that takes its size from its
    // layout at its first showing was made in another size, and the showing would then give its
    // geometry again, by the client area. So the layout sets the size first, and the window
    // system's window takes it before the frame is placed.
    if (QLayout* own = layout()) {
        own->activate();
    }
    move(place);
    if (QWindow* handle = windowHandle()) {
        handle->resize(size());
        handle->setFramePosition(place);
    }
}

void TToolForm::placeCentred() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void TToolForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        placeAtShowing_.reset();
        FormShow();
        // After everything the showing changed, so that the window is placed in its final size.
        if (placeAtShowing_) {
            moveFrameTo(*placeAtShowing_);
        }
    }
    QDialog::showEvent(event);
}

void TToolForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        // Taken here, so that it neither rejects the dialog nor reaches another window.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TToolForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide is the main window being minimised, not the window closing.
    if (!event->spontaneous()) {
        FormClose();
        host_.toolWindowClosed(id_);
    }
}

} // namespace kelmor
