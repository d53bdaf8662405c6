// The common ground of the tool windows: a dialog-bordered window that stays on top of the main
// window, reaches the program's Session and the main window through its ToolWindowContext,
// and tells the main window when it closes, so its toolbar item is unchecked.
//
// A window derives from it, builds its controls in its constructor (each control carries the
// objectName that tests and the field tables find it by; its handlers are slots named after the
// control and the event, such as Bt_OKClick), and overrides what it needs:
//   FormShow()  — runs on every showing, before the window is painted (placement, filling);
//   FormClose() — runs when the window is closed or hidden by code or by the operator, before
//                 the main window unchecks its item;
//   applyCardTypeLayout(), showsModally() — ToolWindowUnit.
// Escape does nothing in a tool window: a dialog would take it as its rejection and hide, which
// in the XY-table window ends a running part program without a word. A window in which Escape
// is Cancel (the input dialog) takes the key itself.
#pragma once

#include "tool_window.h"

#include <QDialog>
#include <QPoint>

#include <optional>

namespace kelmor {

// Where a tool window that places itself by the screen width goes: below 800 pixels at (0, 0),
// exactly 800 at (0, 70), 1024 or more at (100, 145), other widths at its designed place.
QPoint placeForScreenWidth(int screenWidth, QPoint designed);

class TToolForm : public QDialog, public ToolWindowUnit {
    Q_OBJECT
public:
    TToolForm(const ToolWindowContext& context, const char* objectName);

    QWidget* widget() override { return this; }

protected:
    Session& session() const { return session_; }
    ToolWindowHost& host() const { return host_; }
    // From FormShow(): the window's frame goes to placeForScreenWidth() with the session's
    // ScreenWidth, on a screen of 800 pixels or more no higher than the bottom of the main
    // window's toolbars, once FormShow() has run.
    void placeByScreenWidth(QPoint designed);
    // The frame's top-left corner to a place on the screen, at the first showing as at later
    // ones, in the size the window's layout gives it.
    void moveFrameTo(QPoint place);
    // Centres the window on the screen.
    void placeCentred();

    virtual void FormShow() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The lowest bottom edge of the main window's docked toolbars on the screen; 0 without.
    int mainToolbarsBottom() const;

    ToolWindow id_;
    // Where placeByScreenWidth() put the frame during the running showing.
    std::optional<QPoint> placeAtShowing_;
    Session& session_;
    ToolWindowHost& host_;
};

} // namespace kelmor
