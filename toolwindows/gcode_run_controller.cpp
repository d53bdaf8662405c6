#include "gcode_run_controller.h"

#include "gcode_program_files.h"

#include "palvane.h"
#include "qx820.h"

#include "platform/message_hooks.h"

namespace kelmor {

namespace {

// The card refuses a stop now and then; Pause tries this often before it says so.
constexpr int kPauseAttempts = 3;
// A wait gives up after this many coordinated-status reads in a row fail (the card is gone).
constexpr int kUnreadableStatusLimit = 3;

// While a command owns a run, every message pump of this thread (the library's and the
// command's own) goes through the controller first, then through the host's pump.
class ScopedRunPump {
public:
    explicit ScopedRunPump(std::function<bool()> inside)
        : previous_(qxplatform::installedMessagePumpHook()) {
        qxplatform::installMessagePumpHook([previous = previous_, inside = std::move(inside)] {
            const bool quit = previous ? previous() : false;
            return inside() || quit;
        });
    }
    ~ScopedRunPump() { qxplatform::installMessagePumpHook(previous_); }
    ScopedRunPump(const ScopedRunPump&) = delete;
    ScopedRunPump& operator=(const ScopedRunPump&) = delete;

private:
    qxplatform::MessagePumpHook previous_;
};

GCodeMessage libraryErrorBox(const char* caption) {
    // The record is set before the call: a library that fills nothing leaves no stray pointer.
    TErrorInfo info{nullptr, 0};
    GetErrorInfo(&info);
    return ncErrorBox(caption, info.Msg, info.Line);
}

} // namespace

GCodeRunController::GCodeRunController(GCodeActivityState& activity, TableAxes axes,
                                       std::function<bool()> xyLimitTriggered)
    : activity_(activity), axes_(axes), xyLimitTriggered_(std::move(xyLimitTriggered)) {}

GCodeRunController::~GCodeRunController() = default;

// --- Commands -------------------------------------------------------------------------------

GCodeOutcome GCodeRunController::run(const GCodeDocument& document, std::uint8_t mode) {
    if (paused_ && programActive_) {
        return resume();
    }
    if (programActive_) {
        return {GCodeEnd::Busy};
    }
    if (!document.present) {
        return {GCodeEnd::NeedsDocument};
    }
    if (document.modified || document.secondLineEmpty) {
        GCodeOutcome refused{GCodeEnd::Refused, {documentMustBeSavedMessage()}};
        refused.closeTableWindow = true;
        return refused;
    }
    GCodeOutcome outcome =
        startProgram(GCodeActivity::Run, ProgramKind::Run, mode, document.fileName);
    if (outcome.end != GCodeEnd::Busy) {
        zeroRun_ = false;
    }
    return outcome;
}

GCodeOutcome GCodeRunController::resume() {
    GCodeOutcome outcome{GCodeEnd::Resumed};
    paused_ = false;
    stopOutstanding_ = false;
    if (!listComplete_) {
        const TCardResult reopened = QX_AddList();
        if (reopened != crOk) {
            outcome.messages.push_back(addListRefusedBox(reopened));
        }
    }
    if (QX_StrtMtn() != crOk) {
        outcome.messages.push_back(cardCommandErrorMessage());
    }
    activity_.change(GCodeActivity::Run);
    return outcome;
}

GCodeOutcome GCodeRunController::pause() {
    // Only a program run pauses: zeroing and single blocks run to their end or are stopped.
    if (!programActive_ || !pausable_ || paused_) {
        return {GCodeEnd::Ignored};
    }
    GCodeOutcome outcome{GCodeEnd::Paused};
    bool stopped = false;
    for (int attempt = 0; attempt < kPauseAttempts && !stopped; ++attempt) {
        stopped = QX_StpMtn() == crOk;
    }
    stopOutstanding_ = true;
    if (!stopped) {
        outcome.messages.push_back(pauseRefusedBox());
    }
    // Paused whatever the card answered: no block is fed and every pump holds the table.
    paused_ = true;
    activity_.change(GCodeActivity::Paused);
    return outcome;
}

GCodeOutcome GCodeRunController::stop() {
    if (!programActive_) {
        return {GCodeEnd::Ignored};
    }
    if (QX_StpMtn() != crOk) {
        return {GCodeEnd::CardCallFailed, {cardCommandErrorMessage()}};
    }
    stopOutstanding_ = true;
    stopRequested_ = true;
    paused_ = false;
    return {GCodeEnd::Stopped};
}

bool GCodeRunController::requestClose() {
    if (!programActive_) {
        return true;
    }
    QX_StpMtn();
    stopOutstanding_ = true;
    closeRequested_ = true;
    paused_ = false;
    return false;
}

GCodeOutcome GCodeRunController::zeroCoordinates() {
    if (programActive_) {
        return {GCodeEnd::Busy};
    }
    const std::optional<std::string> file = writeZeroProgram();
    if (!file) {
        return {GCodeEnd::InputRejected, {programFileNotWrittenMessage(kZeroProgramName)}};
    }
    GCodeOutcome outcome = startProgram(GCodeActivity::Zeroing, ProgramKind::Zero, kRunLoad, *file);
    if (outcome.end != GCodeEnd::Busy) {
        // The next Run's run ends without the finished message.
        zeroRun_ = true;
    }
    return outcome;
}

GCodeOutcome GCodeRunController::singleBlock(const QString& typedLine) {
    if (programActive_) {
        return {GCodeEnd::Busy};
    }
    if (typedLine.isEmpty()) {
        return {GCodeEnd::Finished, {segmentFinishedMessage()}};
    }
    const std::optional<std::string> file = writeMdiProgram(typedLine.toStdString());
    if (!file) {
        return {GCodeEnd::InputRejected, {programFileNotWrittenMessage(kMdiProgramName)}};
    }
    return startProgram(GCodeActivity::SingleBlock, ProgramKind::Typed, kRunLoad, *file);
}

GCodeOutcome GCodeRunController::singleBlock(const ParameterBlock& block,
                                             const TableSpeeds& speeds) {
    if (programActive_) {
        return {GCodeEnd::Busy};
    }
    if (motionType(block.motionType) == nullptr) {
        return {GCodeEnd::InputRejected};
    }
    if (readsAngle(block.motionType) &&
        (block.values.angle < kMinArcAngle || block.values.angle > kMaxArcAngle)) {
        return {GCodeEnd::InputRejected, {angleRangeMessage(kMinArcAngle, kMaxArcAngle)}};
    }
    if (!activity_.tryStart(GCodeActivity::SingleBlock)) {
        return {GCodeEnd::Busy};
    }
    // With auto-stop on, an axis in alarm or at a switch would stop the path at once; the
    // operator is told which axis holds the table instead of seeing a block that never ran.
    if (const std::optional<TableAxisFault> fault = firstAxisFault()) {
        activity_.end();
        return {GCodeEnd::AxisFault,
                {blockRefusedMessage(fault->tableAxis, fault->cardAxis, fault->reason)}};
    }
    programActive_ = true;
    stopOutstanding_ = false;
    GCodeOutcome outcome{GCodeEnd::Finished};
    const double velocity =
        pathVelocityPerCycle(block.rapid ? speeds.rapid : speeds.cut, speeds.servoCycle);
    double point[4] = {0.0, 0.0, 0.0, 0.0};
    // Every call is checked: a block is sent only from a point the card reported, outside a
    // list, at the velocity the card took.
    const bool sent = QX_CrdAuStpOn() == crOk && QX_GetPrfPnt(point) == crOk &&
                      QX_EndList() == crOk && QX_SetSynVel(velocity) == crOk &&
                      sendBlockMotion(block.motionType, block.values, point) == crOk;
    if (!sent) {
        QX_StpMtn();
        outcome = {GCodeEnd::CardCallFailed, {cardCommandErrorMessage()}};
    } else {
        ScopedRunPump pump([this] { return pumpInsideRun(); });
        switch (waitMotionDone(outcome)) {
        case WaitEnd::Done: outcome.messages.push_back(segmentFinishedMessage()); break;
        case WaitEnd::Requested: endRequested(outcome); break;
        case WaitEnd::Fault: outcome.end = GCodeEnd::CardStopped; break;
        case WaitEnd::Unreadable: outcome.end = GCodeEnd::CardCallFailed; break;
        }
    }
    programActive_ = false;
    closeRequested_ = stopRequested_ = false;
    activity_.end();
    return outcome;
}

// --- The run --------------------------------------------------------------------------------

GCodeOutcome GCodeRunController::startProgram(GCodeActivity activity, ProgramKind kind,
                                              std::uint8_t mode, const std::string& file) {
    if (!activity_.tryStart(activity)) {
        return {GCodeEnd::Busy};
    }
    if (kind == ProgramKind::Typed) {
        QX_CrdAuStpOn();
    }
    GCodeOutcome outcome{GCodeEnd::Finished};
    runProgram(file, mode, kind, outcome);
    activity_.end();
    return outcome;
}

void GCodeRunController::runProgram(const std::string& file, std::uint8_t mode, ProgramKind kind,
                                    GCodeOutcome& outcome) {
    listComplete_ = false;
    stopRequested_ = closeRequested_ = paused_ = listDropped_ = stopOutstanding_ = false;
    if (PreCompile(file.c_str(), mode) == 0) {
        outcome.end = GCodeEnd::PrecompileFailed;
        outcome.messages.push_back(libraryErrorBox(kPrecompileErrorCaption));
        FreeNodes();
        return;
    }
    programActive_ = true;
    pausable_ = kind == ProgramKind::Run;
    {
        ScopedRunPump pump([this] { return pumpInsideRun(); });
        if (feedBlocks(kind, outcome)) {
            switch (waitMotionDone(outcome)) {
            case WaitEnd::Done:
                if (kind == ProgramKind::Typed) {
                    outcome.messages.push_back(segmentFinishedMessage());
                    outcome.ncCodeText = QStringLiteral("N10 ");
                } else if (kind == ProgramKind::Run && !zeroRun_) {
                    outcome.messages.push_back(runFinishedMessage());
                }
                break;
            case WaitEnd::Requested: endRequested(outcome); break;
            case WaitEnd::Fault: outcome.end = GCodeEnd::CardStopped; break;
            case WaitEnd::Unreadable:
                QX_StpMtn();
                outcome.end = GCodeEnd::CardCallFailed;
                break;
            }
        }
    }
    // The loop has ended and no ReadCurrent can follow: now the list may go.
    FreeNodes();
    programActive_ = pausable_ = false;
    stopRequested_ = closeRequested_ = paused_ = false;
}

// Hands the program to the card block by block; true when the whole program went over and
// the motion is to be waited for.
bool GCodeRunController::feedBlocks(ProgramKind kind, GCodeOutcome& outcome) {
    for (;;) {
        qxplatform::pumpMessages();
        if (stopOrCloseRequested()) {
            endRequested(outcome);
            return false;
        }
        if (paused_) {
            continue; // a pause holds: no block is fed until Run resumes
        }
        readCurrentLive_ = true;
        const std::int16_t rc = ReadCurrent(0);
        readCurrentLive_ = false;
        if (stopOrCloseRequested()) {
            endRequested(outcome);
            return false;
        }
        if (rc == -1) {
            // The library has held the motion; a new run is refused until it is done.
            outcome.end = GCodeEnd::ExecutionError;
            outcome.messages.push_back(libraryErrorBox(kCompileErrorCaption));
            return false;
        }
        if (rc == 0) {
            listComplete_ = true;
            return true;
        }
        if (kind != ProgramKind::Zero && xyLimitTriggered_ && xyLimitTriggered_()) {
            listComplete_ = true;
            QX_StpMtn();
            outcome.end = GCodeEnd::LimitStop;
            outcome.messages.push_back(limitStopMessage());
            reportAxisStop(outcome);
            return false;
        }
    }
}

GCodeRunController::WaitEnd GCodeRunController::waitMotionDone(GCodeOutcome& outcome) {
    int unreadable = 0;
    for (;;) {
        if (stopOrCloseRequested()) {
            return WaitEnd::Requested;
        }
        std::uint16_t status = 0;
        if (QX_GetCrdSts(&status) != crOk) {
            if (unreadable++ == 0) {
                outcome.messages.push_back(cardCommandErrorMessage());
            }
            if (unreadable >= kUnreadableStatusLimit) {
                return WaitEnd::Unreadable;
            }
        } else {
            unreadable = 0;
            if (palvane::coordinatedStopShown(status)) {
                if (!reportAxisStop(outcome)) {
                    outcome.messages.push_back(pathStoppedMessage());
                }
                return WaitEnd::Fault;
            }
            if (!paused_ && (status & CrdAllDone) != 0) {
                // A path that stopped at a switch or an alarm is all done as well.
                return reportAxisStop(outcome) ? WaitEnd::Fault : WaitEnd::Done;
            }
        }
        qxplatform::pumpMessages();
    }
}

std::optional<TableAxisFault> GCodeRunController::firstAxisFault() const {
    for (int axis = 0; axis < axes_.count && axis < static_cast<int>(axes_.cardAxis.size());
         ++axis) {
        const std::uint16_t cardAxis = axes_.cardAxis[static_cast<std::size_t>(axis)];
        std::uint16_t status = 0;
        if (QX_Axis(cardAxis) != crOk || QX_GetSts(&status) != crOk) {
            continue;
        }
        if (const std::optional<palvane::CardStopReason> reason = palvane::axisStopReason(status)) {
            return TableAxisFault{axis, cardAxis, *reason};
        }
    }
    return std::nullopt;
}

// The first table axis that shows why the card stopped the path is reported; true when one
// did.
bool GCodeRunController::reportAxisStop(GCodeOutcome& outcome) {
    const std::optional<TableAxisFault> fault = firstAxisFault();
    if (!fault) {
        return false;
    }
    outcome.messages.push_back(
        cardStoppedMessage(fault->tableAxis, fault->cardAxis, fault->reason));
    return true;
}

void GCodeRunController::endRequested(GCodeOutcome& outcome) const {
    outcome.end = closeRequested_ ? GCodeEnd::Closed : GCodeEnd::Stopped;
    outcome.closeTableWindow = closeRequested_;
}

// Runs inside every message pump of a run, after the host's own handlers: a pause, a stop or
// a close request holds the table. A stop or close also asks the library's wait to give up:
// what it waits for (the list started, room in the buffer, the motion done) may never come
// once the motion is stopped, and ReadCurrent then returns 0. A pause keeps it waiting, as Run
// resumes the motion it waits for.
bool GCodeRunController::pumpInsideRun() {
    holdWhileParkedOrStopping();
    return stopOrCloseRequested();
}

void GCodeRunController::holdWhileParkedOrStopping() {
    if (!programActive_ || !(paused_ || stopOrCloseRequested())) {
        return;
    }
    std::uint16_t status = 0;
    if (QX_GetCrdSts(&status) != crOk) {
        return;
    }
    if ((status & CrdAllDone) == 0) {
        // The library may have started the buffered motion on a full buffer or at M30: that
        // motion is stopped once. A path still slowing down after a stop is left to come to
        // rest, as a real card is not to be flooded with stops meanwhile.
        if (!stopOutstanding_) {
            QX_StpMtn();
            stopOutstanding_ = true;
        }
        return;
    }
    stopOutstanding_ = false;
    if (stopOrCloseRequested() && readCurrentLive_ && !listDropped_) {
        // The table stands: the segments of the stopped run not yet run are dropped, so that
        // nothing of it stays on the card.
        listDropped_ = true;
        QX_StrtList();
    }
}

} // namespace kelmor
