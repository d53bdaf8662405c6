// The table window's activity state as the G-code run controller sees it: the controller asks
// the one state the jogs, moves and homing use, so that a run never starts beneath them and
// none of them starts beneath a run.
#pragma once

#include "gcode_activity.h"
#include "table_activity.h"

namespace kelmor {

class TableGCodeActivity final : public GCodeActivityState {
public:
    explicit TableGCodeActivity(TableActivityState& table) : table_(table) {}

    bool tryStart(GCodeActivity activity) override {
        return table_.idle() && table_.change(tableActivity(activity));
    }
    void change(GCodeActivity activity) override { table_.change(tableActivity(activity)); }
    void end() override { table_.finish(); }

    static TableActivity tableActivity(GCodeActivity activity) {
        switch (activity) {
        case GCodeActivity::Run: return TableActivity::Run;
        case GCodeActivity::Paused: return TableActivity::Paused;
        case GCodeActivity::Zeroing: return TableActivity::Zeroing;
        case GCodeActivity::SingleBlock: return TableActivity::SingleBlock;
        }
        return TableActivity::Run;
    }

private:
    TableActivityState& table_;
};

} // namespace kelmor
