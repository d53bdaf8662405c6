#include "tool_window_registry.h"

#include "card_records.h"

#include <cstdlib>

namespace kelmor {

// The factories, each defined in its window's unit. A window that is built puts its factory
// into its row below (and changes nothing else here).
ToolWindowUnit* createAxisForm(const ToolWindowContext& context);
ToolWindowUnit* createCrdForm(const ToolWindowContext& context);
ToolWindowUnit* createIoForm(const ToolWindowContext& context);
ToolWindowUnit* createBaseForm(const ToolWindowContext& context);
ToolWindowUnit* createOptionForm(const ToolWindowContext& context);
ToolWindowUnit* createAboutForm(const ToolWindowContext& context);
ToolWindowUnit* createGirlForm(const ToolWindowContext& context);
ToolWindowUnit* createInputDlgForm(const ToolWindowContext& context);
ToolWindowUnit* createIniGenerateForm(const ToolWindowContext& context);
ToolWindowUnit* createLandScapeForm(const ToolWindowContext& context);
ToolWindowUnit* createTableForm(const ToolWindowContext& context);
ToolWindowUnit* createPIDForm(const ToolWindowContext& context);
ToolWindowUnit* createPIDWarningForm(const ToolWindowContext& context);

namespace {

// The program's start-up creates the windows in this order.
constexpr ToolWindowRow kToolWindowRows[] = {
    // axis window
    {ToolWindow::Axis, "Tb_Axis", kAxisControlWindow, createAxisForm},
    // coordinate window
    {ToolWindow::Crd, "Tb_Crd", kCrdControlWindow, createCrdForm},
    // I/O window
    {ToolWindow::Io, "Tb_Io", kIoControlWindow, createIoForm},
    // base-parameter window
    {ToolWindow::Base, "Tb_Base", kNoStartOption, createBaseForm},
    // options window
    {ToolWindow::Option, "Tb_Option", kNoStartOption, createOptionForm},
    // about window
    {ToolWindow::About, nullptr, kNoStartOption, createAboutForm},
    // first picture window
    {ToolWindow::Girl, nullptr, kNoStartOption, createGirlForm},
    // input dialog
    {ToolWindow::InputDlg, nullptr, kNoStartOption, createInputDlgForm},
    // XY-table parameter editor
    {ToolWindow::IniGenerate, nullptr, kNoStartOption, createIniGenerateForm},
    // second picture window
    {ToolWindow::LandScape, nullptr, kNoStartOption, createLandScapeForm},
    // XY-table control
    {ToolWindow::StageControl, "Tb_StageControl", kTableControlWindow, createTableForm},
    // PID assistant
    {ToolWindow::PID, nullptr, kNoStartOption, createPIDForm},
    // PID warning window
    {ToolWindow::PIDWarning, nullptr, kNoStartOption, createPIDWarningForm},
};

constexpr bool everyWindowHasOneRow() {
    std::array<int, static_cast<std::size_t>(ToolWindow::Count)> rows{};
    for (const ToolWindowRow& row : kToolWindowRows) {
        ++rows[static_cast<std::size_t>(row.id)];
    }
    for (int count : rows) {
        if (count != 1) {
            return false;
        }
    }
    return true;
}
static_assert(everyWindowHasOneRow(), "every tool window needs exactly one registry row");

} // namespace

std::span<const ToolWindowRow> toolWindowRows() {
    return kToolWindowRows;
}

const ToolWindowRow& toolWindowRow(ToolWindow which) {
    for (const ToolWindowRow& row : kToolWindowRows) {
        if (row.id == which) {
            return row;
        }
    }
    std::abort(); // the static_assert above makes this unreachable
}

} // namespace kelmor
