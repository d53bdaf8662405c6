#include "tool_window_registry.h"

#include "card_records.h"

#include <QDialog>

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

ToolWindowSet::ToolWindowSet(Session& session, ToolWindowHost& host, QWidget* parent)
    : session_(session), host_(host), parent_(parent) {}

void ToolWindowSet::createAll() {
    for (const ToolWindowRow& row : kToolWindowRows) {
        create(row.id);
    }
}

void ToolWindowSet::create(ToolWindow which) {
    const ToolWindowRow& row = toolWindowRow(which);
    if (row.create == nullptr || windows_[slot(which)] != nullptr) {
        return;
    }
    const ToolWindowContext context{which, session_, host_, parent_};
    ToolWindowUnit* unit = row.create(context);
    QWidget* window = unit->widget();
    window->hide();
    windows_[slot(which)] = window;
    created_[slot(which)] = true;
}

void ToolWindowSet::destroy(ToolWindow which) {
    if (created_[slot(which)]) {
        delete windows_[slot(which)].data();
    }
    windows_[slot(which)] = nullptr;
    created_[slot(which)] = false;
}

void ToolWindowSet::install(ToolWindow which, QWidget* window) {
    destroy(which);
    windows_[slot(which)] = window;
}

QWidget* ToolWindowSet::window(ToolWindow which) const {
    return windows_[slot(which)].data();
}

ToolWindowUnit* ToolWindowSet::unit(ToolWindow which) const {
    return dynamic_cast<ToolWindowUnit*>(window(which));
}

void ToolWindowSet::show(ToolWindow which) {
    QWidget* shown = window(which);
    if (shown == nullptr) {
        return;
    }
    ToolWindowUnit* shownUnit = unit(which);
    auto* dialog = qobject_cast<QDialog*>(shown);
    if (dialog != nullptr && shownUnit != nullptr && shownUnit->showsModally()) {
        dialog->exec();
        return;
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void ToolWindowSet::close(ToolWindow which) {
    if (QWidget* shown = window(which)) {
        shown->close();
    }
}

void ToolWindowSet::applyCardTypeLayout(std::uint8_t cardType) {
    for (const ToolWindowRow& row : kToolWindowRows) {
        if (ToolWindowUnit* arranged = unit(row.id)) {
            arranged->applyCardTypeLayout(cardType);
        }
    }
}

} // namespace kelmor
