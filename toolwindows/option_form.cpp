/*
 * Lets the operator choose the command interpreter and what opens when the program starts. An
 * interpreter click goes straight into the session's CompilerSelect, while the start choices are
 * kept in its StartOptionButtons for a later write. Each FormShow sets the controls from the
 * session's CompilerSelect, NewDocument and DlgStart and then fills StartOptionButtons to match.
 * OK only closes the window, as the choices have been recorded by then.
 */
#include "option_form.h"

#include "session.h"
#include "text_set.h"
#include "tool_window_registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelmor {
namespace {

constexpr QPoint kDesignedPlace(240, 180);

// The start-up option without a window (DlgStart 0), listed before the windows' own.
constexpr const char* kNoWindowOptionText = "No Control Dialog Open";

} // namespace

TOptionForm::TOptionForm(const ToolWindowContext& context) : TToolForm(context, "OptionForm") {
    setWindowTitle(TIn("window caption", "Option"));

    auto* interpreterGroup = new QGroupBox(T("Interpeter Select"), this);
    interpreterGroup->setObjectName("FlatGroupBox1");
    Rb_Compiler1 = new QRadioButton(T("QX Command"), interpreterGroup);
    Rb_Compiler1->setObjectName("Rb_Compiler1");
    Rb_Compiler1->setChecked(true);
    Rb_Compiler2 = new QRadioButton(T("G Code "), interpreterGroup);
    Rb_Compiler2->setObjectName("Rb_Compiler2");
    auto* interpreterLayout = new QVBoxLayout(interpreterGroup);
    interpreterLayout->addWidget(Rb_Compiler1);
    interpreterLayout->addWidget(Rb_Compiler2);
    // The clicked signal comes from the operator and not from setChecked, so showInterpreter can
    // set the buttons without writing CompilerSelect back.
    connect(Rb_Compiler1, &QRadioButton::clicked, this, &TOptionForm::Rb_Compiler1Click);
    connect(Rb_Compiler2, &QRadioButton::clicked, this, &TOptionForm::Rb_Compiler2Click);

    auto* startGroup = new QGroupBox(T("When Start"), this);
    startGroup->setObjectName("FlatGroupBox2");
    auto* startLayout = new QVBoxLayout(startGroup);
    startButtons_ = new QButtonGroup(this);
    const auto addStartButton = [&](std::int32_t option, const char* text) {
        auto* button = new QRadioButton(T(text), startGroup);
        button->setObjectName(QString("Rb_StartOption%1").arg(option));
        // The option number doubles as the button's id in the group, so idClicked and checkedId
        // return the start option itself. Two windows must therefore not share a number.
        startButtons_->addButton(button, option);
        startLayout->addWidget(button);
    };
    addStartButton(kNoControlWindow, kNoWindowOptionText);
    // The windows' options follow the order of the registry, and rows without a start option get
    // no button. One row has to carry kAxisControlWindow, because its button is fetched by id
    // below.
    for (const ToolWindowRow& row : toolWindowRows()) {
        if (row.startOption != kNoStartOption) {
            addStartButton(row.startOption, row.startOptionText);
        }
    }
    // As designed, the axis window opens at start-up until the settings say otherwise.
    startButtons_->button(kAxisControlWindow)->setChecked(true);
    Cb_DocNew = new QCheckBox(T("Create A New File"), startGroup);
    Cb_DocNew->setObjectName("Cb_DocNew");
    Cb_DocNew->setChecked(true);
    startLayout->addWidget(Cb_DocNew);
    // The choices are only written when the program closes (SaveStartOptions).
    connect(startButtons_, &QButtonGroup::idClicked, this,
            [this](int option) { session().StartOptionButtons.startOption = option; });
    // Unlike idClicked, toggled also fires when FormShow sets the box from code; FormShow stores
    // the same value itself afterwards. Connecting after the first setChecked keeps the
    // constructor from writing to the session.
    connect(Cb_DocNew, &QCheckBox::toggled, this,
            [this](bool checked) { session().StartOptionButtons.createNewFile = checked; });

    Bt_OK = new QPushButton(T("OK"), this);
    Bt_OK->setObjectName("Bt_OK");
    Bt_OK->setAutoDefault(false);
    connect(Bt_OK, &QPushButton::clicked, this, &TOptionForm::Bt_OKClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(interpreterGroup);
    layout->addWidget(startGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bt_OK);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    move(kDesignedPlace);
}

void TOptionForm::FormShow() {
    placeByScreenWidth(kDesignedPlace);
    Session& records = session();
    showInterpreter();
    Cb_DocNew->setChecked(records.NewDocument != 0);
    // The start buttons show the loaded option again; an unknown value checks none.
    startButtons_->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, so with an unknown DlgStart the
    // previous choice would stay lit if exclusivity were not lifted for this loop.
    for (QAbstractButton* button : startButtons_->buttons()) {
        button->setChecked(startButtons_->id(button) == records.DlgStart);
    }
    startButtons_->setExclusive(true);
    // Checking buttons from code raises no idClicked, so the choice is copied by hand. With no
    // button checked, checkedId gives -1.
    records.StartOptionButtons.startOption = startButtons_->checkedId();
    records.StartOptionButtons.createNewFile = Cb_DocNew->isChecked();
    records.StartOptionButtons.loaded = true;
}

void TOptionForm::showInterpreter() {
    Rb_Compiler1->setChecked(session().CompilerSelect == kCommandFileCompiler);
    Rb_Compiler2->setChecked(session().CompilerSelect == kGCodeCompiler);
}

void TOptionForm::Bt_OKClick() {
    close();
}

void TOptionForm::Rb_Compiler1Click() {
    session().CompilerSelect = kCommandFileCompiler;
}

void TOptionForm::Rb_Compiler2Click() {
    session().CompilerSelect = kGCodeCompiler;
}

ToolWindowUnit* createOptionForm(const ToolWindowContext& context) {
    return new TOptionForm(context);
}

} // namespace kelmor
