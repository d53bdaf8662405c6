#include "field_binding.h"

#include "number_entry.h"

#include "platform/clock.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

namespace kelmor {

bool ReadFieldValue(const FieldRow& row, QLineEdit* edit, FieldValue& value) {
    if (row.kind == FieldKind::Integer) {
        if (!ReadIntEdit(edit, value.integer)) {
            return false;
        }
        if (row.range.checked &&
            !CheckIntRange(static_cast<std::int32_t>(row.range.lo),
                           static_cast<std::int32_t>(row.range.hi), value.integer)) {
            edit->setFocus();
            return false;
        }
        return true;
    }
    if (!ReadFloatEdit(edit, value.real)) {
        return false;
    }
    if (row.range.checked && !CheckFloatRange(row.range.lo, row.range.hi, value.real)) {
        edit->setFocus();
        return false;
    }
    return true;
}

namespace {

// Leaving a field for another control of the same window; a box or another window taking the
// focus is not leaving it.
bool leavesForAnotherControl(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason &&
           event->reason() != Qt::PopupFocusReason;
}

// Watches the bound controls of one window.
class ControlBinder final : public QObject {
public:
    ControlBinder(QWidget* window, Session& session) : QObject(window), session_(session) {}

    void addField(QLineEdit* edit, const FieldRow& row) {
        fields_.push_back({edit, &row});
        edit->installEventFilter(this);
    }
    void addSwitch(QCheckBox* box, const SwitchRow& row) {
        switches_.push_back({box, &row});
        box->installEventFilter(this);
    }
    void setShouldAct(std::function<bool(const FieldRow&)> shouldAct) {
        shouldAct_ = std::move(shouldAct);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            leavesForAnotherControl(static_cast<QFocusEvent*>(event))) {
            for (const auto& [edit, row] : fields_) {
                if (edit == watched && (!shouldAct_ || shouldAct_(*row))) {
                    ApplyField(*row, edit, session_);
                }
            }
        } else if (event->type() == QEvent::MouseButtonPress &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            for (const auto& [box, row] : switches_) {
                if (box == watched && box->isEnabled()) {
                    clickSwitch(box, *row);
                    return true;
                }
            }
        }
        return false; // the control goes on as usual: the focus moves
    }

private:
    // The whole click happens on the press: the focus comes first (so a field being edited is
    // left before the card is called), then the card call, then the box toggles as every click
    // does. Taking the release out of the click keeps the toggle when an error box took the
    // mouse in between.
    void clickSwitch(QCheckBox* box, const SwitchRow& row) {
        box->setFocus(Qt::MouseFocusReason);
        PressSwitch(row, box->isChecked(), session_);
        box->toggle();
    }

    struct BoundField {
        QLineEdit* edit;
        const FieldRow* row;
    };
    struct BoundSwitch {
        QCheckBox* box;
        const SwitchRow* row;
    };
    Session& session_;
    std::vector<BoundField> fields_;
    std::vector<BoundSwitch> switches_;
    std::function<bool(const FieldRow&)> shouldAct_;
};

ControlBinder* binderOf(QWidget* window, Session& session) {
    for (QObject* child : window->children()) {
        if (auto* existing = dynamic_cast<ControlBinder*>(child)) {
            return existing;
        }
    }
    return new ControlBinder(window, session);
}

// Each row's control among the window's children; a row naming no such control is a
// programming error of the window.
template <typename Control, typename Row, typename Bind>
void forEachControl(QWidget* window, std::span<const Row> rows, const char* Row::*name, Bind bind) {
    for (const Row& row : rows) {
        auto* control = window->findChild<Control*>(row.*name);
        Q_ASSERT_X(control != nullptr, "binding a window's rows", row.*name);
        if (control != nullptr) {
            bind(control, row);
        }
    }
}

} // namespace

std::optional<TCardResult> ApplyField(const FieldRow& row, QLineEdit* edit, Session& session) {
    FieldValue value;
    if (!ReadFieldValue(row, edit, value)) {
        return std::nullopt;
    }
    if (row.call == nullptr) {
        return crOk;
    }
    const TCardResult status = row.call(value);
    if (row.waitAfterMs != 0) {
        qxplatform::sleepMilliseconds(row.waitAfterMs);
    }
    if (row.kind == FieldKind::Integer) {
        ReportCallArgs(status, row.name, {value.integer});
    } else {
        ReportCallArgs(status, row.name, {value.real});
    }
    if (status == crOk && row.store != nullptr) {
        row.store(session, value);
    }
    return status;
}

std::optional<TCardResult> PressSwitch(const SwitchRow& row, bool boxChecked, Session& session) {
    std::uint8_t& flag = row.flag(session);
    const bool stored = flag != 0;
    if (stored != boxChecked) {
        return std::nullopt;
    }
    const bool switchingOn = !boxChecked;
    const TCardResult status = switchingOn ? row.on() : row.off();
    const bool nowOn = status == crOk ? switchingOn : stored;
    flag = nowOn ? 1 : 0;
    ReportCall(status, switchingOn ? row.onName : row.offName);
    return status;
}

void bindFields(QWidget* window, std::span<const FieldRow> rows, Session& session,
                std::function<bool(const FieldRow&)> shouldAct) {
    ControlBinder* binder = binderOf(window, session);
    forEachControl<QLineEdit>(
        window, rows, &FieldRow::field,
        [binder](QLineEdit* edit, const FieldRow& row) { binder->addField(edit, row); });
    if (shouldAct) {
        binder->setShouldAct(std::move(shouldAct));
    }
}

void bindSwitches(QWidget* window, std::span<const SwitchRow> rows, Session& session) {
    ControlBinder* binder = binderOf(window, session);
    forEachControl<QCheckBox>(
        window, rows, &SwitchRow::box,
        [binder](QCheckBox* box, const SwitchRow& row) { binder->addSwitch(box, row); });
}

} // namespace kelmor
