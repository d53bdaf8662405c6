// The G-code commands of the XY-table window without the window: Run (with its three modes
// and the document refusals), Pause and its resume, Stop, zero coordinates, the typed and the
// parameter single block, and the close request. Each command returns what the window shows
// as plain values.
//
// The NC library runs on this thread and lets the host's messages through while it waits for
// the card, so the window's handlers run inside ReadCurrent. Those handlers (Pause, Stop, the
// Run that resumes, a close) only change this controller's state or record a request; the
// command that owns the run loop acts on it after ReadCurrent has returned. The block list is
// freed by that command only, after its loop has ended, and a second program is never
// pre-compiled while one is active.
//
// Safety rules kept here:
//   - a pause holds: no block is fed while paused, and a start of the motion (by the library
//     on a full buffer or at M02/M30) is stopped again at the next message pump; only Run
//     resumes;
//   - Stop and a close stop the motion first; from then on every message pump of the run
//     asks the library's wait to give up (a stopped list is never started again, so a wait
//     for it, for room in the buffer or for the motion would not end), so the loop ends;
//   - every wait for the motion ends on the card's own state: all done, a stop or pause
//     request, a servo alarm, motion error or limit switch on a table axis, or the
//     coordinated error bits; a run the card ended early is reported with its axis and
//     cause, never as finished.
#pragma once

#include "gcode_activity.h"
#include "gcode_run_texts.h"
#include "gcode_single_block.h"

#include "card_stop_reason.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelmor {

// The run modes of the radio buttons, as PreCompile takes them.
enum GCodeRunMode : std::uint8_t {
    kRunLoad = 1,      // "负载运行"
    kRunSimulated = 2, // "模拟运行"
    kRunDry = 3,       // "高速空走"
};

// The active document as the main window knows it.
struct GCodeDocument {
    bool present = false;
    std::string fileName;        // what PreCompile reads (the file on disk)
    bool modified = false;       // the editor holds changes not saved
    bool secondLineEmpty = true; // its second line is empty or missing
};

// How a command ended.
enum class GCodeEnd {
    Finished,         // the program (or block) ran to its end and the motion is done
    Resumed,          // Run resumed a paused run (the run goes on underneath)
    Paused,           // Pause stopped the motion
    Stopped,          // Stop ended the run
    Closed,           // a close request ended it: the window closes now
    NeedsDocument,    // no active document: the window offers its open dialog
    Refused,          // the document was refused (modified, one line)
    Busy,             // another table activity or program is active: held off
    PrecompileFailed, // PreCompile refused the program
    ExecutionError,   // ReadCurrent returned -1 (the library held the motion)
    LimitStop,        // an X or Y limit switch ended the run
    CardStopped,      // the card stopped the motion by itself
    CardCallFailed,   // a card call of the command failed
    AxisFault,        // a table axis is in alarm, in error or at a limit switch: nothing sent
    InputRejected,    // a value out of range or a file not written: nothing sent
    Ignored,          // Pause or Stop with no run
};

struct GCodeOutcome {
    GCodeOutcome(GCodeEnd ended = GCodeEnd::Finished, std::vector<GCodeMessage> shown = {})
        : end(ended), messages(std::move(shown)) {}

    GCodeEnd end = GCodeEnd::Finished;
    std::vector<GCodeMessage> messages; // in the order they are shown
    bool closeTableWindow = false;      // the window closes (a refused document, a close request)
    QString ncCodeText;                 // not empty: the typed NC line's new text
};

// The card axes of the table's X, Y and Z, and how many the table has (2 or 3).
struct TableAxes {
    std::array<std::uint16_t, 3> cardAxis{1, 2, 3};
    int count = 2;
};

// A table axis whose status word tells why it cannot move or why the card stopped it.
struct TableAxisFault {
    int tableAxis = 0; // 0 X, 1 Y, 2 Z
    std::uint16_t cardAxis = 1;
    palvane::CardStopReason reason = palvane::CardStopReason::kServoAlarm;
};

// The parameter single block as the fields gave it.
struct ParameterBlock {
    int motionType = 0; // 0..9, see gcode_single_block.h
    bool rapid = false; // rapid speed (else the cut speed)
    BlockValues values;
};

// The table's speeds in mm/min and the servo cycle in microseconds.
struct TableSpeeds {
    double rapid = 0.0;
    double cut = 0.0;
    double servoCycle = 0.0;
};

class GCodeRunController {
public:
    // xyLimitTriggered: whether an X or Y limit flag of the status frame is set.
    GCodeRunController(GCodeActivityState& activity, TableAxes axes,
                       std::function<bool()> xyLimitTriggered);
    ~GCodeRunController();
    GCodeRunController(const GCodeRunController&) = delete;
    GCodeRunController& operator=(const GCodeRunController&) = delete;

    // The table's card axes as the NC library read them at its last QXInit.
    void setTableAxes(const TableAxes& axes) { axes_ = axes; }
    // Run: resumes a paused run, or runs the active document's file in this mode.
    GCodeOutcome run(const GCodeDocument& document, std::uint8_t mode);
    GCodeOutcome pause();
    GCodeOutcome stop();
    GCodeOutcome zeroCoordinates();
    GCodeOutcome singleBlock(const QString& typedLine);
    // The line or arc goes to the card only while every table axis is free of alarms, motion
    // errors and triggered limit switches; otherwise the axis and cause are shown and nothing
    // is sent.
    GCodeOutcome singleBlock(const ParameterBlock& block, const TableSpeeds& speeds);
    // A close of the table window or of the main window: true when nothing runs and the
    // window may close now; otherwise the motion is stopped, the request recorded, and the
    // running command returns with closeTableWindow set.
    bool requestClose();

    bool runActive() const { return programActive_; }
    bool paused() const { return paused_; }
    bool listComplete() const { return listComplete_; }
    bool readCurrentLive() const { return readCurrentLive_; }

private:
    enum class ProgramKind { Run, Zero, Typed };
    enum class WaitEnd { Done, Requested, Fault, Unreadable };

    GCodeOutcome resume();
    GCodeOutcome startProgram(GCodeActivity activity, ProgramKind kind, std::uint8_t mode,
                              const std::string& file);
    void runProgram(const std::string& file, std::uint8_t mode, ProgramKind kind,
                    GCodeOutcome& outcome);
    bool feedBlocks(ProgramKind kind, GCodeOutcome& outcome);
    WaitEnd waitMotionDone(GCodeOutcome& outcome);
    // The first table axis whose status word shows an alarm, a motion error or a triggered
    // limit switch; an axis whose status cannot be read is passed over.
    std::optional<TableAxisFault> firstAxisFault() const;
    bool reportAxisStop(GCodeOutcome& outcome);
    bool stopOrCloseRequested() const { return stopRequested_ || closeRequested_; }
    void endRequested(GCodeOutcome& outcome) const;
    bool pumpInsideRun();
    void holdWhileParkedOrStopping();

    GCodeActivityState& activity_;
    TableAxes axes_;
    std::function<bool()> xyLimitTriggered_;

    bool programActive_ = false; // a command owns a run loop or a wait for the motion
    bool pausable_ = false;      // the active program is a Run's (not zeroing, not a typed block)
    bool paused_ = false;
    bool listComplete_ = false; // the whole program was handed to the card
    bool zeroRun_ = false;      // the next run ends without the finished message
    bool stopRequested_ = false;
    bool closeRequested_ = false;
    bool readCurrentLive_ = false;
    bool listDropped_ = false; // the stop released a ReadCurrent waiting for room
    // A stop went to the card and the path has not come to rest since: the card is slowing the
    // table down, and the stop is not sent again until the motion starts anew.
    bool stopOutstanding_ = false;
};

} // namespace kelmor
