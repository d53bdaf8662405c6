#include "base_form.h"

#include "axis_window_calls.h"
#include "call_reports.h"
#include "card_setup_sequences.h"
#include "card_type_layout.h"
#include "field_binding.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "qx820.h"
#include "qxcmd_settings.h"
#include "session.h"
#include "text_set.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmor {
namespace {

constexpr QPoint kDesignedPlace(250, 120);
constexpr std::uint32_t kSenseSettleMs = 20; // lets the card take a new sense setting

// The card-wide parameters, acting when the operator leaves their field.
constexpr FieldRow kBaseFields[] = {
    integerField<QX_LmtSns, &TCardConfig::LimitSense>("Ed_LmtSns", 0, 255, "QX_LmtSns",
                                                      {.waitAfterMs = kSenseSettleMs}),
    integerField<QX_EncSns, &TCardConfig::EncoderSense>("Ed_EncSns", 0, 255, "QX_EncSns",
                                                        {.waitAfterMs = kSenseSettleMs}),
    integerField<QX_SetIntrTm, &TCardConfig::IntrTime>("Ed_IntrTm", 0, 32767, "QX_SetIntrTm"),
    realField<QX_SetSmplTm, &TCardConfig::SampleTime>("Ed_SmplTm", 48, 1966.08, "QX_SetSmplTm"),
};

// Checked: the card's interrupts come from its timer; clear: from events.
constexpr SwitchRow kBaseSwitches[] = {
    switchRow<QX_TmrIntr, QX_EvntIntr, &TCardConfig::TimerIntr>("Cb_IsTimeIntr", "QX_TmrIntr",
                                                                "QX_EvntIntr"),
};

constexpr const char* kCardTypeNames[] = {"QX820-RA", "QX820-RB", "QX820-RC", "QX820-RD"};

// The library's name of the card switch, as the recorded line writes it.
constexpr const char* kSwitchCallName = "QX_SwitchtoCardNo";

QLabel* namedLabel(const char* name, const char* english, QWidget* parent) {
    auto* label = new QLabel(T(english), parent);
    label->setObjectName(name);
    return label;
}

template <typename Control> Control* named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

} // namespace

ToolWindowUnit* createBaseForm(const ToolWindowContext& context) {
    return new TBaseForm(context);
}

TBaseForm::TBaseForm(const ToolWindowContext& context) : TToolForm(context, "BaseForm") {
    setWindowTitle(T("Base Parameters Setting"));
    buildControls();
    bindFields(this, kBaseFields, session());
    bindSwitches(this, kBaseSwitches, session());
    // Only the operator's choice acts, not a box set from the records.
    connect(Cb_CardNoSelect, &QComboBox::activated, this, &TBaseForm::Cb_CardNoSelectChange);
    connect(CB_CardType, &QComboBox::activated, this, &TBaseForm::CB_CardTypeChange);
    connect(Bt_OpenDevice, &QPushButton::clicked, this, &TBaseForm::Bt_OpenDeviceClick);
    connect(Bt_CloseDevice, &QPushButton::clicked, this, &TBaseForm::Bt_CloseDeviceClick);
    connect(Bt_HardRst, &QPushButton::clicked, this, &TBaseForm::Bt_HardRstClick);
    connect(Bt_Reset, &QPushButton::clicked, this, &TBaseForm::Bt_ResetClick);
    connect(Bt_OK, &QPushButton::clicked, this, &TBaseForm::Bt_OKClick);
}

void TBaseForm::buildControls() {
    auto* parameters = named(new QGroupBox(T("Parameters Setting"), this), "FlatGroupBox1");
    auto* parameterGrid = new QGridLayout(parameters);
    Ed_LmtSns = named(new QLineEdit(parameters), "Ed_LmtSns");
    Ed_EncSns = named(new QLineEdit(parameters), "Ed_EncSns");
    Ed_IntrTm = named(new QLineEdit(parameters), "Ed_IntrTm");
    Ed_SmplTm = named(new QLineEdit(parameters), "Ed_SmplTm");
    parameterGrid->addWidget(namedLabel("Lb_LmtSns", "Limit Sense ：", parameters), 0, 0);
    parameterGrid->addWidget(Ed_LmtSns, 0, 1);
    parameterGrid->addWidget(namedLabel("Lb_EncSns", "Encode Sense：", parameters), 1, 0);
    parameterGrid->addWidget(Ed_EncSns, 1, 1);
    parameterGrid->addWidget(namedLabel("Lb_Main3", "Interrupt Time：", parameters), 2, 0);
    parameterGrid->addWidget(Ed_IntrTm, 2, 1);
    parameterGrid->addWidget(namedLabel("Lb_Main4", "Sample Time(us)：", parameters), 3, 0);
    parameterGrid->addWidget(Ed_SmplTm, 3, 1);
    Cb_IsTimeIntr = named(new QCheckBox(T("Event/Time Interrupt"), parameters), "Cb_IsTimeIntr");
    parameterGrid->addWidget(Cb_IsTimeIntr, 4, 0, 1, 2);

    auto* card = named(new QGroupBox(T("Controller Card"), this), "FlatGroupBox2");
    auto* cardGrid = new QGridLayout(card);
    Cb_CardNoSelect = named(new QComboBox(card), "Cb_CardNoSelect");
    for (int number = 0; number < kCardCount; ++number) {
        Cb_CardNoSelect->addItem(T("Card No: %1").arg(number));
    }
    CB_CardType = named(new QComboBox(card), "CB_CardType");
    for (const char* typeName : kCardTypeNames) {
        CB_CardType->addItem(typeName);
    }
    cardGrid->addWidget(namedLabel("Label1", "Card No. select：", card), 0, 0);
    cardGrid->addWidget(Cb_CardNoSelect, 0, 1);
    cardGrid->addWidget(namedLabel("Label2", "Card type select：", card), 1, 0);
    cardGrid->addWidget(CB_CardType, 1, 1);

    auto* addressGroup = named(new QGroupBox(T("Address and IRQ"), this), "Gb_1");
    auto* addressGrid = new QGridLayout(addressGroup);
    // Shown only: the card's address and interrupt line are never sent to it.
    Ed_Address = named(new QLineEdit(addressGroup), "Ed_Address");
    Ed_Irq = named(new QLineEdit(addressGroup), "Ed_Irq");
    Ed_Address->setEnabled(false);
    Ed_Irq->setEnabled(false);
    addressGrid->addWidget(namedLabel("Lb_Main5", "Base address：", addressGroup), 0, 0);
    addressGrid->addWidget(Ed_Address, 0, 1);
    addressGrid->addWidget(namedLabel("Lb_Main6", "IRQ：", addressGroup), 1, 0);
    addressGrid->addWidget(Ed_Irq, 1, 1);

    Bt_OpenDevice = named(new QPushButton(T("Open QX"), this), "Bt_OpenDevice");
    Bt_CloseDevice = named(new QPushButton(T("Close QX"), this), "Bt_CloseDevice");
    Bt_HardRst = named(new QPushButton(T("Hardware Reset"), this), "Bt_HardRst");
    Bt_Reset = named(new QPushButton(T("Reset"), this), "Bt_Reset");
    Bt_OK = named(new QPushButton(T("OK"), this), "Bt_OK");
    // The card was opened at start-up.
    Bt_OpenDevice->setEnabled(false);
    for (QPushButton* button : {Bt_OpenDevice, Bt_CloseDevice, Bt_HardRst, Bt_Reset, Bt_OK}) {
        button->setAutoDefault(false);
    }

    auto* right = new QVBoxLayout();
    right->addWidget(card);
    right->addWidget(addressGroup);
    right->addStretch(1);
    auto* groups = new QHBoxLayout();
    groups->addWidget(parameters);
    groups->addLayout(right);
    auto* buttons = new QHBoxLayout();
    for (QPushButton* button : {Bt_OpenDevice, Bt_CloseDevice, Bt_HardRst, Bt_Reset, Bt_OK}) {
        buttons->addWidget(button);
    }
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(groups);
    whole->addLayout(buttons);
    whole->setSizeConstraint(QLayout::SetFixedSize);
}

// ---- layouts ----

void TBaseForm::applyCardTypeLayout(std::uint8_t cardType) {
    if (isServoLayout(cardType)) {
        ApplyServoCardLayout();
    } else {
        ApplyStepCardLayout();
    }
}

void TBaseForm::ApplyServoCardLayout() {
    applyLayout(kCardTypeRA);
}

void TBaseForm::ApplyStepCardLayout() {
    const std::uint8_t cardType = session().currentCardConfig().CardType;
    // A record of type 1 still gets the pulse layout when a caller asks for it.
    applyLayout(isServoLayout(cardType) ? std::uint8_t{kCardTypeRB} : cardType);
}

void TBaseForm::applyLayout(std::uint8_t cardType) {
    const TCardConfig& current = session().currentCardConfig();
    const BaseWindowLayout layout = baseWindowLayout(cardType, current);
    applyControlLayout(this, layout.controls);
    CB_CardType->setCurrentIndex(layout.cardTypeItem);
    fillFields(current, layout.showsSampleTime);
    Cb_CardNoSelect->setCurrentIndex(session().CurrentCardNo);
}

void TBaseForm::ShowCardParams(std::uint8_t card) {
    if (card >= kCardCount) {
        return;
    }
    fillFields(session().CardConfig[card], true);
}

void TBaseForm::fillFields(const TCardConfig& card, bool withSampleTime) {
    if (withSampleTime) {
        Ed_SmplTm->setText(writtenReal(card.SampleTime));
    }
    Ed_LmtSns->setText(QString::number(card.LimitSense));
    Ed_EncSns->setText(QString::number(card.EncoderSense));
    Ed_IntrTm->setText(QString::number(card.IntrTime));
    Ed_Address->setText(QString::number(card.Address));
    Ed_Irq->setText(QString::number(card.Irq));
    Cb_IsTimeIntr->setChecked(card.TimerIntr != 0);
}

// ---- showing ----

void TBaseForm::FormShow() {
    placeByScreenWidth(kDesignedPlace);
    host().applyCardTypeLayout(session().currentCardConfig().CardType);
}

void TBaseForm::Bt_OKClick() {
    close();
}

// ---- card type and card number ----

void TBaseForm::CB_CardTypeChange(int index) {
    if (index < 0) {
        return;
    }
    // Only the program's view of the card changes; the card is not told.
    session().currentCardConfig().CardType = static_cast<std::uint8_t>(index + 1);
    host().applyCardTypeLayout(session().currentCardConfig().CardType);
    // The axis window takes up its axis again; nothing while its box shows the current one.
    if (auto* axisWindow = windowCalls<AxisWindowCalls>(host())) {
        axisWindow->takeUpChosenAxis();
    }
}

void TBaseForm::Cb_CardNoSelectChange(int index) {
    Session& records = session();
    const std::uint8_t previous = records.CurrentCardNo;
    if (index < 0 || index >= kCardCount || index == previous) {
        return;
    }
    const TCardResult switched = QX_SwitchtoCardNo(static_cast<std::int16_t>(index));
    if (switched != crOk) {
        ReportCallInt(switched, kSwitchCallName, index);
        showPlainMessage(T("QX device open failed"));
        Cb_CardNoSelect->setCurrentIndex(previous);
        return;
    }
    if (QX_Open() != crOk) {
        // No card answers under that number: the program and the library stay on the old one.
        showPlainMessage(T("QX device open failed"));
        Cb_CardNoSelect->setCurrentIndex(previous);
        QX_SwitchtoCardNo(previous);
        return;
    }
    // Recorded only now that the switch took effect, so the document replays on that card.
    ReportCallInt(crOk, kSwitchCallName, index);
    records.CurrentCardNo = static_cast<std::uint8_t>(index);
    const TCardConfig& card = records.currentCardConfig();
    // The new card's type decides the layout, so a pulse card never shows servo gains.
    host().applyCardTypeLayout(card.CardType);
    ShowCardParams(records.CurrentCardNo);
    if (auto* axisWindow = windowCalls<AxisWindowCalls>(host())) {
        axisWindow->ShowAxisParams(card.CurrentAxis);
    }
    setUpSwitchedCard(records);
}

// ---- the device ----

void TBaseForm::Bt_OpenDeviceClick() {
    if (QX_Open() != crOk) {
        showPlainMessage(T("QX device open failed!"));
        return;
    }
    Bt_OpenDevice->setEnabled(false);
    Bt_CloseDevice->setEnabled(true);
}

void TBaseForm::Bt_CloseDeviceClick() {
    if (QX_Close() != crOk) {
        showPlainMessage(T("QX device close failed!"));
        return;
    }
    showPlainMessage(
        T("QX device is now closed, to do other operations QX device must be opened again!"));
    Bt_OpenDevice->setEnabled(true);
    Bt_CloseDevice->setEnabled(false);
}

void TBaseForm::Bt_HardRstClick() {
    const TCardResult status = QX_HardRst();
    ReportCall(status, "QX_HardRst");
    if (status == crOk) {
        reload();
    }
}

void TBaseForm::Bt_ResetClick() {
    resetCardAndReload();
}

void TBaseForm::resetCardAndReload() {
    if (QX_Reset() == crOk) {
        reload();
    }
}

void TBaseForm::reload() {
    // The windows that show the records go first, and come back hidden once the records are
    // reloaded; each fills itself from them when it is shown again.
    constexpr ToolWindow kRecreated[] = {ToolWindow::Crd, ToolWindow::Axis, ToolWindow::Io};
    for (ToolWindow window : kRecreated) {
        host().destroyToolWindow(window);
    }
    ResetParamTables();
    LoadCmdIni();
    // The reload makes card 0 the program's card; the library addresses it too, so card 0's
    // settings reach card 0 and not the card that was current before.
    QX_SwitchtoCardNo(session().CurrentCardNo);
    Cb_CardNoSelect->setCurrentIndex(session().CurrentCardNo);
    setUpReloadedCard(session());
    for (ToolWindow window : kRecreated) {
        host().createToolWindow(window);
    }
    host().applyCardTypeLayout(session().currentCardConfig().CardType);
}

} // namespace kelmor
