#include "pid_window_part.h"

#include "operator_dialogs.h"
#include "text_set.h"

#include "platform/message_hooks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kelmor {
namespace {

// A field is never narrower than a value of this many digits, inside its frame and margins: on a
// small screen the window scrolls rather than cutting the values off.
constexpr int kFieldDigits = 7;
constexpr int kFieldFrameAndMargins = 10;

} // namespace

void showPidWarning(const char* english, unsigned buttons) {
    operatorDialogs().messageBox(T(english), QApplication::applicationDisplayName(),
                                 buttons | qxplatform::kMbIconWarning);
}

PidWindowPart::PidWindowPart(const PidPartContext& context)
    : window_(context.window), session_(context.session), host_(context.host),
      owner_(context.owner) {}

QLineEdit* makePidEdit(QWidget* parent, const char* name, const char* text) {
    auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(kFieldDigits, '0')) +
                          kFieldFrameAndMargins);
    return edit;
}

QPushButton* makePidButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* makePidLabel(QWidget* parent, const QString& text, const char* name) {
    auto* label = new QLabel(text, parent);
    if (name != nullptr) {
        label->setObjectName(name);
    }
    return label;
}

} // namespace kelmor
