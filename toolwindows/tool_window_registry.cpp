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

// The program's start-up creates the windows in this order; the control toolbar and the View
// menu list the windows' items in this order too.
constexpr ToolWindowRow kToolWindowRows[] = {
    // axis window
    {.id = ToolWindow::Axis,
     .create = createAxisForm,
     .toolbarItem = "Tb_Axis",
     .caption = "Axis",
     .hint = "Axis based control",
     .viewItem = "AxisForm1",
     .viewText = "&Axis Form",
     .arrangesFirst = true,
     .refusedWhileTableOpen = true,
     .startOption = kAxisControlWindow,
     .startOptionText = "Open Axis Control Dialog"},
    // coordinate window
    {.id = ToolWindow::Crd,
     .create = createCrdForm,
     .toolbarItem = "Tb_Crd",
     .caption = "Crd",
     .hint = "Coordinate based control",
     .viewItem = "CrdForm1",
     .viewText = "&Coordinate Form",
     .refusedWhileTableOpen = true,
     .startOption = kCrdControlWindow,
     .startOptionText = "Open Crd Control Dialog"},
    // I/O window
    {.id = ToolWindow::Io,
     .create = createIoForm,
     .toolbarItem = "Tb_Io",
     .caption = "I/O",
     .hint = "IO control",
     .viewItem = "IoForm1",
     .viewText = "&Io Form",
     .refusedWhileTableOpen = true,
     .startOption = kIoControlWindow,
     .startOptionText = "Open I/O Control Dialog"},
    // base-parameter window
    {.id = ToolWindow::Base,
     .create = createBaseForm,
     .toolbarItem = "Tb_Base",
     .caption = "Base",
     .hint = "Base parameter setting",
     .viewItem = "BaseForm1",
     .viewText = "&Base Form",
     .arrangesFirst = true,
     .refusedWhileTableOpen = true},
    // options window
    {.id = ToolWindow::Option,
     .create = createOptionForm,
     .toolbarItem = "Tb_Option",
     .caption = "Option",
     .hint = "Option",
     .viewItem = "OptionForm1",
     .viewText = "&Option Form",
     .refusedWhileTableOpen = true},
    // about window (the help toolbar's item and the Help menu show it)
    {.id = ToolWindow::About, .create = createAboutForm},
    // first picture window
    {.id = ToolWindow::Girl, .create = createGirlForm},
    // input dialog
    {.id = ToolWindow::InputDlg, .create = createInputDlgForm},
    // XY-table parameter editor
    {.id = ToolWindow::IniGenerate, .create = createIniGenerateForm},
    // second picture window
    {.id = ToolWindow::LandScape, .create = createLandScapeForm},
    // XY-table control
    {.id = ToolWindow::StageControl,
     .create = createTableForm,
     .toolbarItem = "Tb_StageControl",
     .caption = "XY Table",
     .hint = "XY Table Control",
     .viewItem = "ableControlForm1",
     .viewText = "&Table Control Form",
     .viewClicksToolbarItem = true,
     .startOption = kTableControlWindow,
     .startOptionText = "Open XY Table  Dialog"},
    // PID assistant
    {.id = ToolWindow::PID,
     .create = createPIDForm,
     .toolbarItem = "Tb_PID",
     .caption = "PID",
     .hint = "PID Tuning Assistant",
     .toolbarKind = ToolbarItemKind::Opens,
     .viewItem = "PIDTuningAssistant1",
     .viewText = "&PID Tuning Assistant",
     .viewClicksToolbarItem = true,
     .refusedWhileTableOpen = true,
     .servoCardOnly = "The current card type is not QX820-RA, PID tuning is only applicable on "
                      "QX820-RA card"},
    // PID warning window
    {.id = ToolWindow::PIDWarning, .create = createPIDWarningForm},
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

// The main window's items come whole: a toolbar item with its caption and hint, a View item
// with its text, a start-up option with its text, and the items that start-up options and View
// items click exist.
constexpr bool everyRowIsWhole() {
    for (const ToolWindowRow& row : kToolWindowRows) {
        const bool toolbar = row.toolbarItem != nullptr;
        const bool startOption = row.startOption != kNoStartOption;
        if (toolbar != (row.caption != nullptr) || toolbar != (row.hint != nullptr) ||
            (row.viewItem != nullptr) != (row.viewText != nullptr) ||
            startOption != (row.startOptionText != nullptr) ||
            (!toolbar && (row.viewItem != nullptr || startOption))) {
            return false;
        }
    }
    return true;
}
static_assert(everyRowIsWhole(), "a registry row names its items whole");

// A DlgStart value names one window; none names the start without a window.
constexpr bool everyStartOptionIsOwn() {
    for (const ToolWindowRow& row : kToolWindowRows) {
        if (row.startOption == kNoControlWindow) {
            return false;
        }
        for (const ToolWindowRow& other : kToolWindowRows) {
            if (&other != &row && row.startOption != kNoStartOption &&
                other.startOption == row.startOption) {
                return false;
            }
        }
    }
    return true;
}
static_assert(everyStartOptionIsOwn(), "a start-up option opens one window");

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
