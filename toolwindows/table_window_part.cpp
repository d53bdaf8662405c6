/*
 * Gives the window's parts shared access to the session's table state and a few layout and
 * enabling helpers.
 */
#include "table_window_part.h"

#include "session.h"
#include "xytable_config.h"

#include <QLayout>
#include <QWidget>

namespace kelmor {

namespace {

// Margins and spacing of a group's layout, small enough for the window's designed size.
constexpr int kGroupMargin = 6;
constexpr int kGroupSpacing = 4;

} // namespace

// The context's members are references copied one by one, so the context itself may be temporary,
// but the window, session, host and owner must outlive the part.
TableWindowPart::TableWindowPart(const TablePartContext& context)
    : window_(context.window), session_(context.session), host_(context.host),
      owner_(context.owner) {}

// Const applies to the part alone: callers get the session's own activity object and can change
// it.
TableActivityState& TableWindowPart::activity() const {
    return session_.TableActivity;
}

const TXYTableConfig& TableWindowPart::tableConfig() const {
    return session_.XYTableConfig;
}

bool TableWindowPart::threeAxes() const {
    return tableConfig().TableAxes == kThreeTableAxes;
}

void TableWindowPart::tighten(QLayout* layout) {
    layout->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
    layout->setSpacing(kGroupSpacing);
}

void TableWindowPart::setAllEnabled(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* widget : widgets) {
        widget->setEnabled(enabled);
    }
}

} // namespace kelmor
