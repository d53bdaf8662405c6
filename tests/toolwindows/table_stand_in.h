// Stands in for the XY-table window where a test watches what the other windows ask of it:
// counts the main window's Run and closing.
#pragma once

#include "table_window_calls.h"
#include "tool_form.h"

namespace kelmor::test {

class TableStandIn final : public TToolForm, public TableWindowCalls {
public:
    explicit TableStandIn(const ToolWindowContext& context) : TToolForm(context, "TableStandIn") {}
    void pressRun() override { ++runs; }
    void ProgramCloseQuery() override { ++closeQueries; }

    int runs = 0;
    int closeQueries = 0;
};

} // namespace kelmor::test
