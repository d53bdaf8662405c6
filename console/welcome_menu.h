// A drop-down menu of the main window with a coloured band down its left side, captioned
// "Welcome" from bottom to top. The band takes a left margin of its own, so the items keep
// their look and simply start to its right.
#pragma once

#include <QMenu>

class TWelcomeMenu : public QMenu {
    Q_OBJECT
public:
    TWelcomeMenu(const QString& title, QWidget* parent = nullptr);

    // The band's caption, the same in both editions, like the menus' own texts.
    static constexpr const char* kCaption = "Welcome";
    // Width of the band in pixels for the menu's font.
    int bandWidth() const;
    // The length the band needs for its whole caption.
    int captionLength() const;
    // At least as tall as the whole caption, also with few items.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
