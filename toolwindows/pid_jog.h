// The PID assistant's jog: the panel with the Inc and Dec buttons, which drive the axis under
// test while one is held, and the arrow-key hook (its event filter over the whole program), which
// jogs it while the Right or Left arrow key is held. A jog runs with the current gains (it sends
// them first) and the machine's manual speed and acceleration; the pages and the continuous
// buttons are off from its start to its end.
#pragma once

#include "held_jog_key.h"
#include "pid_window_part.h"

#include <cstdint>

class QFrame;
class QKeyEvent;
class QPushButton;

namespace kelmor {

class PidJog final : public PidWindowPart {
    Q_OBJECT
public:
    explicit PidJog(const PidPartContext& context);

    // The jog panel, its buttons enabled as the window is made; the arrow-key hook is installed
    // with it.
    QFrame* createJogPanel();
    // The jog buttons as the control states switch them.
    void setButtonsEnabled(bool enabled);
    // Each button enabled exactly when its own limit switch is clear in this axis status.
    void enableByLimitBits(std::uint16_t status);
    // The window lost the keyboard: the release of a held key goes elsewhere, so the key's jog
    // ends now.
    void endKeyJogWithoutRelease();
    // The window closed: no key holds a jog any more.
    void forgetKeys();

    // That arrow key holds a jog (Left: Dec, Right: Inc).
    bool PIDLeftKeyHeld = false;
    bool PIDRightKeyHeld = false;

public slots:
    void Bt_XIncMouseDown();
    void Bt_XDecMouseDown();
    // The release of either jog button (or of the arrow key that holds a jog).
    void endJog();

protected:
    // The arrow-key hook: looks at every key the application takes. The Left and Right keys it
    // takes for a jog (their press, repeats and release) reach no control: true for those.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PIDArrowKeyHook(const QKeyEvent& key);
    void jogStart(std::int32_t target);

    QPushButton* Bt_XInc = nullptr;
    QPushButton* Bt_XDec = nullptr;

    // The arrow key taken for a jog, from its press to its release.
    HeldJogKey jogKey_;
};

} // namespace kelmor
