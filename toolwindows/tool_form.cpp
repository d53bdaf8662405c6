#include "tool_form.h"

#include "session.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>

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
    move(placeForScreenWidth(session_.ScreenWidth, designed));
}

void TToolForm::placeCentred() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void TToolForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(event);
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
