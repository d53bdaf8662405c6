// The XY-table window's jog and homing: the manual group ("手动操作") with its mode, step and
// speed, the jog buttons (a continuous jog while one is held, an incremental move when one is
// clicked), the homing buttons (one axis homed through the NC library), the manual stop and the
// button that opens the table's parameter editor; and the arrow-key hook (its event filter over
// the whole program), which jogs X and Y while an arrow key is held. What a held jog sends to the
// card, and when, is the held jog's own (table_held_jog.h).
//
// A move and a homing wait for the card while letting messages through. The manual stop and the
// closings run inside that wait: they only stop the motion and record a request in the session's
// TableActivity, and the handler that waits carries the requests out once its wait has returned.
#pragma once

#include "held_jog_key.h"
#include "limit_switches.h"
#include "table_activity.h"
#include "table_moves.h"
#include "table_window_part.h"

#include <cstdint>
#include <initializer_list>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kelmor {

class TableHeldJog;
class TJogButton;

class TableJogAndHoming final : public TableWindowPart {
    Q_OBJECT
public:
    explicit TableJogAndHoming(const TablePartContext& context);

    // Builds the manual group, its controls disabled as the window is made: the Z buttons and
    // the manual stop.
    QGroupBox* createManualGroup();
    // Installs the arrow-key hook on the application again, so that it sees the events first
    // (when the window is made and on every activation).
    void installKeyHook();

    // A jog or homing button, as the status frame sees it through the window.
    QPushButton* button(TableButton which) const;

    // The controls as the window's enabling routines switch them; the Z buttons only on a
    // three-axis table.
    void setJogButtonsEnabled(bool enabled);
    void setHomeButtonsEnabled(bool enabled);
    // The mode, step and speed controls, and the homing buttons unless a move is running.
    void setManualSettingsEnabled(bool enabled);
    void setParameterButtonEnabled(bool enabled);
    // The whole group: disabled with every control in it; enabled with each jog button only
    // while its switch is clear.
    void disableManualGroup();
    void enableManualGroup();
    // The Z buttons enabled on a three-axis table (the window's showing).
    void enableZButtons();

    // The window lost the keyboard or was hidden: the release of a held key or button goes
    // elsewhere, so a held jog ends now.
    void endJogWithoutRelease();
    // A closing while a move or homing waits for the card underneath: the motion is stopped
    // (once) and the manual stop has nothing left to do; the waiting handler runs the closing.
    void stopForDeferredClosing();

public slots:
    void Bt_XIncMouseDown();
    void Bt_XDecMouseDown();
    void Bt_YIncMouseDown();
    void Bt_YDecMouseDown();
    void Bt_ZIncMouseDown();
    void Bt_ZDecMouseDown();
    // The release of any jog button (or of the arrow key that holds a jog).
    void endJog();
    void Bt_XIncClick();
    void Bt_XDecClick();
    void Bt_YIncClick();
    void Bt_YDecClick();
    void Bt_ZIncClick();
    void Bt_ZDecClick();
    void Bt_XHomePosClick();
    void Bt_XHomeNegClick();
    void Bt_YHomePosClick();
    void Bt_YHomeNegClick();
    void Bt_ZHomePosClick();
    void Bt_ZHomeNegClick();
    void Bt_StopManualClick();
    void Bt_CardParaSettingClick();

protected:
    // The arrow-key hook: sees every key and mouse event of the program; an arrow key it takes
    // for a jog (its press, its repeats and its release) reaches no control.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A jog button runs its mouse-down and click handlers, and the shared mouse-up one; a
    // homing button its click handler.
    using Handler = void (TableJogAndHoming::*)();
    TJogButton* addJogButton(const char* name, const char* caption, Handler mouseDown,
                             Handler click);
    QPushButton* addHomeButton(const char* name, const char* caption, Handler click);

    // A jog button or arrow key went down: in continuous mode the jog is held (table_held_jog.h).
    void startJog(TableDirection direction, JogSource source);
    // An arrow key's press or release as the hook sees it: the key's jog started or ended; true
    // when the window takes the key event, false when the focused control gets it.
    bool arrowKeyTaken(const QKeyEvent& key, TableDirection direction, JogSource source);
    void moveIncrement(TableDirection direction);
    void home(std::int16_t axisCode);
    // Reads the step or speed box as a number of 0 or more; false after the message.
    bool readStepOrSpeed(QComboBox* box, double& value) const;
    // Polls the coordinated status until the segment is done, the card reports a fault, a
    // manual stop has brought the path to rest, or the time limit has passed; messages are let
    // through meanwhile.
    void WaitMotionDone(std::int64_t limitMicroseconds);
    // The end of a move or homing once its wait has returned: the activity ends, then the
    // requests recorded meanwhile are carried out (the homing follow-up of a manual stop, a
    // deferred closing of the window or of the program).
    void finishWaitingActivity();
    void homingFollowUp();
    // Each button of the table enabled when its own switch is clear.
    void enableByLimitFlags(std::initializer_list<TableButton> buttons);
    void setZButtonsEnabled(bool enabled, std::initializer_list<QPushButton*> buttons);
    void ShowTableCmdError();

    QGroupBox* FlatGroupBox4 = nullptr;
    QPushButton* Bt_CardParaSetting = nullptr;
    QRadioButton* Rb_IncMode1 = nullptr;
    QRadioButton* Rb_IncMode2 = nullptr;
    QLabel* lblIncrement = nullptr;
    QComboBox* CB_IncUnit = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Cb_Vel = nullptr;
    TJogButton* Bt_XInc = nullptr;
    TJogButton* Bt_XDec = nullptr;
    TJogButton* Bt_YInc = nullptr;
    TJogButton* Bt_YDec = nullptr;
    TJogButton* Bt_ZInc = nullptr;
    TJogButton* Bt_ZDec = nullptr;
    QPushButton* Bt_XHomePos = nullptr;
    QPushButton* Bt_XHomeNeg = nullptr;
    QPushButton* Bt_YHomePos = nullptr;
    QPushButton* Bt_YHomeNeg = nullptr;
    QPushButton* Bt_ZHomePos = nullptr;
    QPushButton* Bt_ZHomeNeg = nullptr;
    QPushButton* Bt_StopManual = nullptr;

    // The arrow key taken for a jog, from its press to its release.
    HeldJogKey jogKey_;
    // The continuous jog the buttons and keys hold.
    TableHeldJog* heldJog_;
};

} // namespace kelmor
