/*
 * Keeps one place per ToolWindow value, indexed by the enum, and fills it through the factories in
 * the table's rows or with a caller's window. A QPointer in the place turns null when its widget
 * is deleted elsewhere, and a flag beside it records whether the set made the widget and so has to
 * delete it. Showing, closing and laying out look the place up first and do nothing for an empty
 * one.
 */
#include "tool_window_set.h"

#include <QDialog>

#include <cstdlib>

namespace kelmor {

ToolWindowSet::ToolWindowSet(std::span<const ToolWindowRow> rows, Session& session,
                             ToolWindowHost& host, QWidget* parent)
    : rows_(rows), session_(session), host_(host), parent_(parent) {}

const ToolWindowRow& ToolWindowSet::row(ToolWindow which) const {
    for (const ToolWindowRow& candidate : rows_) {
        if (candidate.id == which) {
            return candidate;
        }
    }
    std::abort(); // the table's static_assert gives every window its row
}

const ToolWindowRow* ToolWindowSet::rowOfStartOption(std::int32_t dlgStart) const {
    // Tested before the search, so that a row which itself carries kNoStartOption is not returned.
    if (dlgStart == kNoStartOption) {
        return nullptr;
    }
    for (const ToolWindowRow& candidate : rows_) {
        if (candidate.startOption == dlgStart) {
            return &candidate;
        }
    }
    return nullptr;
}

void ToolWindowSet::createAll() {
    for (const ToolWindowRow& each : rows_) {
        create(each.id);
    }
}

void ToolWindowSet::create(ToolWindow which) {
    const ToolWindowRow& made = row(which);
    // An installed window fills the place too, so createAll() does not replace it.
    if (made.create == nullptr || windows_[slot(which)] != nullptr) {
        return;
    }
    const ToolWindowContext context{which, session_, host_, parent_};
    ToolWindowUnit* unit = made.create(context);
    QWidget* window = unit->widget();
    window->hide();
    windows_[slot(which)] = window;
    created_[slot(which)] = true;
}

void ToolWindowSet::destroy(ToolWindow which) {
    // If the widget was deleted elsewhere, the QPointer is null and the delete does nothing. An
    // installed window skips this branch and is merely forgotten.
    if (created_[slot(which)]) {
        delete windows_[slot(which)].data();
    }
    windows_[slot(which)] = nullptr;
    created_[slot(which)] = false;
}

void ToolWindowSet::destroyAll() {
    for (const ToolWindowRow& each : rows_) {
        destroy(each.id);
    }
}

void ToolWindowSet::install(ToolWindow which, QWidget* window) {
    destroy(which);
    windows_[slot(which)] = window;
}

QWidget* ToolWindowSet::window(ToolWindow which) const {
    return windows_[slot(which)].data();
}

ToolWindowUnit* ToolWindowSet::unit(ToolWindow which) const {
    // A cast sideways, from QWidget to another base of the same object, so it needs the run-time
    // check; a null window gives null.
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
    for (const ToolWindowRow& each : rows_) {
        if (ToolWindowUnit* arranged = unit(each.id)) {
            arranged->applyCardTypeLayout(cardType);
        }
    }
}

} // namespace kelmor
