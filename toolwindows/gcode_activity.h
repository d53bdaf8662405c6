// The table activities of G-code work, and how the G-code controller asks the table's activity
// state for leave. The table window keeps one activity state for everything the table does
// (idle, jog, incremental move, homing, and the four below); the controller never keeps a
// second one: it asks before it starts, and reports each change.
#pragma once

namespace kelmor {

enum class GCodeActivity {
    Run,         // a program of the active document runs (pre-compiled, fed, or waited for)
    Paused,      // that run stands: its motion is stopped and no block is fed until Run
    Zeroing,     // the two-line "Zero.nc" program runs
    SingleBlock, // one typed NC line or one line/arc from the parameter fields runs
};

// The table's activity state as the G-code controller sees it.
class GCodeActivityState {
public:
    virtual ~GCodeActivityState() = default;
    // Whether the table is idle, so that this activity may start; a true answer makes it the
    // table's activity.
    virtual bool tryStart(GCodeActivity activity) = 0;
    // A running activity turns into another (Run <-> Paused).
    virtual void change(GCodeActivity activity) = 0;
    // The activity has ended: the table is idle again.
    virtual void end() = 0;
};

// A stand-alone activity state for a controller that has no table window around it (tests,
// tools): idle or one of the G-code activities.
class LocalGCodeActivity final : public GCodeActivityState {
public:
    bool tryStart(GCodeActivity activity) override {
        if (busy_) {
            return false;
        }
        busy_ = true;
        current_ = activity;
        return true;
    }
    void change(GCodeActivity activity) override { current_ = activity; }
    void end() override { busy_ = false; }

    bool busy() const { return busy_; }
    GCodeActivity current() const { return current_; }

private:
    bool busy_ = false;
    GCodeActivity current_ = GCodeActivity::Run;
};

} // namespace kelmor
