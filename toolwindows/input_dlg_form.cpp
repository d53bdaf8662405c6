/*
 * Asks the operator for one value in a small modal window and, for the servo output kind, has
 * ApplyField convert, test and send it. The session's InputDlgKind has to be set before the window
 * is shown, because FormShow picks the caption by it and BT_OKClick decides by it whether the text
 * is used. OK and Enter in the field meet in BT_OKClick, while Cancel and Escape meet in
 * BT_CancleClick.
 */
#include "input_dlg_form.h"

#include "field_binding.h"
#include "session.h"
#include "text_set.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmor {
namespace {

// The servo output: a 16-bit command, its sign kept; nothing stored.
constexpr FieldRow kServoOutput =
    integerField<QX_SetMtrCmd, kNoRecord>("Ed_Input", -32767, 32767, "QX_SetMtrCmd");

// The caption of each InputDlgKind 1..6; other kinds keep the caption there is.
constexpr const char* kCaptions[] = {
    "Input for Intr clear",     "Input for intr counter reset", "Input for servo out",
    "Input for encoder select", "Input for encoder select",     "Input for analog channel select",
};

} // namespace

TInputDlgForm::TInputDlgForm(const ToolWindowContext& context)
    : TToolForm(context, "InputDlgForm") {
    setWindowTitle(T("wait for define"));
    Label1 = new QLabel(T("Please Input："), this);
    Label1->setObjectName("Label1");
    Ed_Input = new QLineEdit("0", this);
    Ed_Input->setObjectName("Ed_Input");
    // The form sees the field's key presses before the line edit does, which lets eventFilter
    // treat Enter as OK.
    Ed_Input->installEventFilter(this);
    Bt_Ok = new QPushButton(T("OK"), this);
    Bt_Ok->setObjectName("Bt_Ok");
    BT_Cancle = new QPushButton(T("Cancel"), this);
    BT_Cancle->setObjectName("BT_Cancle");
    // Enter belongs to the field's own handler, not to a default button.
    Bt_Ok->setAutoDefault(false);
    BT_Cancle->setAutoDefault(false);
    connect(Bt_Ok, &QPushButton::clicked, this, &TInputDlgForm::BT_OKClick);
    connect(BT_Cancle, &QPushButton::clicked, this, &TInputDlgForm::BT_CancleClick);

    auto* field = new QHBoxLayout;
    field->addWidget(Label1);
    field->addWidget(Ed_Input);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bt_Ok);
    buttons->addWidget(BT_Cancle);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TInputDlgForm::FormShow() {
    const std::int32_t kind = session().InputDlgKind;
    // Kinds count from 1 and the array from 0: kind 3 takes kCaptions[2], while 0 or 7 fails the
    // test and leaves the caption alone.
    if (kind >= 1 && kind <= static_cast<std::int32_t>(std::size(kCaptions))) {
        setWindowTitle(T(kCaptions[kind - 1]));
    }
    adjustSize();
    placeCentred();
    Ed_Input->setFocus();
}

void TInputDlgForm::runModally() {
    exec();
}

void TInputDlgForm::FormClose() {
    // The "0" from the constructor is therefore gone after the first hide, and later showings
    // begin with an empty field.
    Ed_Input->clear();
}

void TInputDlgForm::BT_OKClick() {
    // The kind is tested first, so for other kinds ApplyField is not called and the dialog closes
    // with its text unread.
    if (session().InputDlgKind == kServoOutputKind &&
        !ApplyField(kServoOutput, Ed_Input, session()).has_value()) {
        return; // not a number or out of range: the message was shown, the dialog stays
    }
    accept();
}

void TInputDlgForm::BT_CancleClick() {
    reject();
}

bool TInputDlgForm::Ed_InputKeyDown(int key) {
    // Return and the keypad's Enter count alike, and the key is consumed even when BT_OKClick
    // refuses the value.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        BT_OKClick();
        return true;
    }
    return false;
}

void TInputDlgForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        BT_CancleClick();
        return;
    }
    TToolForm::keyPressEvent(event);
}

bool TInputDlgForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Ed_Input && event->type() == QEvent::KeyPress) {
        return Ed_InputKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return TToolForm::eventFilter(watched, event);
}

ToolWindowUnit* createInputDlgForm(const ToolWindowContext& context) {
    return new TInputDlgForm(context);
}

} // namespace kelmor
