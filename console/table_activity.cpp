#include "table_activity.h"

#include "qx820.h"

namespace kelmor {

namespace {

struct ActivityChange {
    TableActivity from;
    TableActivity to;
};

// Every change the table's activity may make. Everything starts from idle and ends in idle, so
// no second activity can start beneath one that runs; a paused run resumes or ends.
constexpr ActivityChange kAllowedChanges[] = {
    {TableActivity::Idle, TableActivity::Jog},
    {TableActivity::Idle, TableActivity::Move},
    {TableActivity::Idle, TableActivity::Homing},
    {TableActivity::Idle, TableActivity::Run},
    {TableActivity::Idle, TableActivity::Zeroing},
    {TableActivity::Idle, TableActivity::SingleBlock},
    {TableActivity::Jog, TableActivity::Idle},
    {TableActivity::Move, TableActivity::Idle},
    {TableActivity::Homing, TableActivity::Idle},
    {TableActivity::Run, TableActivity::Paused},
    {TableActivity::Run, TableActivity::Idle},
    {TableActivity::Paused, TableActivity::Run},
    {TableActivity::Paused, TableActivity::Idle},
    {TableActivity::Zeroing, TableActivity::Idle},
    {TableActivity::SingleBlock, TableActivity::Idle},
};

// A set flag that was not among those the jog moves away from: a switch it ran into.
bool anyNewlyTriggered(const LimitFlagSet& flags, const LimitFlagSet& awayFrom) {
    for (std::size_t flag = 0; flag < flags.size(); ++flag) {
        if (flags[flag] && !awayFrom[flag]) {
            return true;
        }
    }
    return false;
}

} // namespace

bool TableActivityState::waitLive() const {
    return activity_ != TableActivity::Idle && activity_ != TableActivity::Jog;
}

bool TableActivityState::TableMoveActive() const {
    return activity_ == TableActivity::Move || activity_ == TableActivity::Homing ||
           activity_ == TableActivity::SingleBlock;
}

bool TableActivityState::canChange(TableActivity next) const {
    for (const ActivityChange& allowed : kAllowedChanges) {
        if (allowed.from == activity_ && allowed.to == next) {
            return true;
        }
    }
    return false;
}

bool TableActivityState::change(TableActivity next) {
    if (!canChange(next)) {
        return false;
    }
    if (next == TableActivity::Idle) {
        finish();
        return true;
    }
    activity_ = next;
    return true;
}

bool TableActivityState::beginJog(JogSource source, const LimitFlagSet& flagsAtStart) {
    if (!change(TableActivity::Jog)) {
        return false;
    }
    jogSource_ = source;
    jogAwayFrom_ = flagsAtStart;
    return true;
}

void TableActivityState::jogStartsMoving(const LimitFlagSet& flags) {
    if (TableJogActive()) {
        jogAwayFrom_ = flags;
    }
}

bool TableActivityState::beginHoming(int axis) {
    if (!change(TableActivity::Homing)) {
        return false;
    }
    homingAxis_ = axis;
    homingStarted_ = true;
    return true;
}

void TableActivityState::finish() {
    activity_ = TableActivity::Idle;
    jogSource_ = JogSource::None;
    jogAwayFrom_.fill(false);
    homingAxis_ = 0;
    stopRequested_ = false;
}

bool TableActivityState::jogMustStop(const LimitFlagSet& flags) {
    if (!TableJogActive()) {
        return false;
    }
    if (anyNewlyTriggered(flags, jogAwayFrom_)) {
        return true;
    }
    // A switch the jog left behind that clears is no longer one it moves away from: should it
    // trigger again, the jog stops.
    for (std::size_t flag = 0; flag < flags.size(); ++flag) {
        jogAwayFrom_[flag] = jogAwayFrom_[flag] && flags[flag];
    }
    return false;
}

bool TableActivityState::takeWindowClose() {
    const bool requested = windowCloseRequested_;
    windowCloseRequested_ = false;
    return requested;
}

bool TableActivityState::takeProgramClose() {
    const bool deferred = programCloseDeferred_;
    programCloseDeferred_ = false;
    return deferred;
}

ClosingStep TableActivityState::closing() const {
    if (idle()) {
        return ClosingStep::CloseNow;
    }
    return TableJogActive() ? ClosingStep::EndJogThenClose : ClosingStep::StopAndDefer;
}

std::int16_t StopTableMotion(const TableActivityState& state) {
    std::int16_t firstFailure = crOk;
    const auto keep = [&firstFailure](TCardResult result) {
        if (firstFailure == crOk && result != crOk) {
            firstFailure = result;
        }
    };
    keep(QX_StpMtn());
    // The manual stop's smooth stop belongs to the moves it interrupts; a jog and a run are
    // ended by the path stop alone.
    if (state.activity() != TableActivity::Move && state.activity() != TableActivity::Homing) {
        return firstFailure;
    }
    if (const int axis = state.homingAxis(); axis != 0) {
        // The homed axis itself: the poll may have selected another one since the homing began.
        keep(QX_Axis(static_cast<std::uint16_t>(axis)));
    }
    keep(QX_SmthStp());
    keep(QX_Update());
    return firstFailure;
}

bool ProgramMayCloseNow(TableActivityState& state) {
    state.requestProgramClose();
    switch (state.closing()) {
    case ClosingStep::CloseNow: return true;
    case ClosingStep::EndJogThenClose:
        StopTableMotion(state);
        state.finish();
        return true;
    case ClosingStep::StopAndDefer:
        StopTableMotion(state);
        state.requestStop();
        state.deferProgramClose();
        return false;
    }
    return true;
}

} // namespace kelmor
