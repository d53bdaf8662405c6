// What the XY table is doing: one activity at a time, started by a control of the table window
// and ended by the same handler, and the requests that other handlers record meanwhile.
//
// Incremental moves, homing and (with the G-code runs) runs and single blocks wait for the card
// while letting messages through, so the window's other handlers, the arrow keys, the status
// frame's poll and the main window's commands all run inside such a wait. Each of them asks
// this state first. A handler that runs inside a wait may stop the motion and record a request
// (stop, close the window, close the program); it never resets or closes the card, never
// re-initialises the NC library and never changes the window's controls for another activity.
// The handler that owns the wait reads the requests when the wait returns and acts on them.
//
// The table window's flags (TableJogActive, TableMoveActive, TableHomingStarted, the held-key
// flags, CloseRequested) are read from here, so the status frame and the window agree.
#pragma once

#include "limit_switches.h"

#include <array>
#include <cstdint>

namespace kelmor {

enum class TableActivity {
    Idle,
    Jog,         // a continuous jog button or arrow key is held
    Move,        // an incremental move, from its line command to the end of its wait
    Homing,      // around the NC library's homing of one axis
    Run,         // a G-code run
    Paused,      // a G-code run held by Pause; its loop is still live
    Zeroing,     // the run that zeroes the coordinates
    SingleBlock, // one typed or parameter block
};

// What started a jog: the mouse on a jog button, or one of the four arrow keys.
enum class JogSource { None, Mouse, KeyLeft, KeyRight, KeyUp, KeyDown };

// How a closing (of the table window or of the program) goes on in the present activity.
enum class ClosingStep {
    CloseNow,        // idle: the closing sequence runs at once
    EndJogThenClose, // a jog holds the table: it is stopped and ended, then the closing runs
    StopAndDefer,    // a handler waits for the card: the motion is stopped and the closing is
                     // left to that handler, which runs it when its wait has returned
};

using LimitFlagSet = std::array<bool, kLimitFlagCount>;

class TableActivityState {
public:
    TableActivity activity() const { return activity_; }
    bool idle() const { return activity_ == TableActivity::Idle; }
    // A handler of the present activity is inside a wait for the card.
    bool waitLive() const;

    // Whether the activity may change to `next` now: every activity starts from idle and
    // ends in idle; a run pauses and resumes.
    bool canChange(TableActivity next) const;
    // Changes the activity when canChange(next); false, and nothing changes, otherwise.
    bool change(TableActivity next);

    // Starts a jog from idle, remembering where it came from and the limit flags set at its
    // start: the switches it moves away from. False when the table is not idle.
    bool beginJog(JogSource source, const LimitFlagSet& flagsAtStart);
    // A held jog whose line waited for the table to stand starts moving: it moves away from the
    // switches set now.
    void jogStartsMoving(const LimitFlagSet& flags);
    // Starts the homing of a card axis (1..4) from idle; false when the table is not idle.
    bool beginHoming(int axis);
    // The owning handler's end of its activity: back to idle, with the stop request cleared.
    // The close requests stay for that handler to read.
    void finish();

    // The table window's flags.
    bool TableJogActive() const { return activity_ == TableActivity::Jog; }
    bool TableMoveActive() const;
    bool TableHomingStarted() const { return homingStarted_; }
    // Only the manual stop clears it, after its homing follow-up.
    void clearHomingStarted() { homingStarted_ = false; }
    JogSource jogSource() const { return TableJogActive() ? jogSource_ : JogSource::None; }
    // The card axis being homed, 0 when no homing runs.
    int homingAxis() const { return activity_ == TableActivity::Homing ? homingAxis_ : 0; }

    // Whether the poll's limit flags must stop the jog that holds the table: a switch that
    // triggered since the jog started. A switch that was triggered at its start, and has not
    // cleared since, is the one the jog moves away from. False when no jog runs.
    bool jogMustStop(const LimitFlagSet& flags);

    // Requests recorded by handlers that run inside a wait.
    void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }
    void requestWindowClose() { windowCloseRequested_ = true; }
    // The window was shown again before its deferred closing ran: it stays open.
    void withdrawWindowClose() { windowCloseRequested_ = false; }
    bool windowCloseRequested() const { return windowCloseRequested_; }
    // Takes the window-close request (the owning handler, when it runs the closing).
    bool takeWindowClose();
    // The main window is closing (CloseRequested): a running G-code job ends, and the program
    // closes once the handler that waits has returned. Never cleared.
    void requestProgramClose() { programCloseRequested_ = true; }
    bool CloseRequested() const { return programCloseRequested_; }
    // The main window put its closing off until the handler that waits has returned; that
    // handler takes this and closes the main window again.
    void deferProgramClose() { programCloseDeferred_ = true; }
    bool takeProgramClose();

    // How a closing of the table window or of the program proceeds now.
    ClosingStep closing() const;

private:
    TableActivity activity_ = TableActivity::Idle;
    JogSource jogSource_ = JogSource::None;
    LimitFlagSet jogAwayFrom_{};
    int homingAxis_ = 0;
    bool homingStarted_ = false;
    bool stopRequested_ = false;
    bool windowCloseRequested_ = false;
    bool programCloseRequested_ = false;
    bool programCloseDeferred_ = false;
};

// Stops the table's motion for the present activity: the coordinated motion, and during a
// homing also the homed axis (selected first, since the status frame's poll selects other axes
// meanwhile). Returns the status of the first call that failed, 0 when all succeeded; every
// call is made in any case, so that a failing one does not keep the others from stopping.
std::int16_t StopTableMotion(const TableActivityState& state);

// The main window's closing asks the table first. A jog is stopped and ended, and the closing
// goes on (true). While a handler waits for the card the motion is stopped, the program close
// is recorded for that handler and the closing must wait (false). CloseRequested is set in
// every case.
bool ProgramMayCloseNow(TableActivityState& state);

} // namespace kelmor
