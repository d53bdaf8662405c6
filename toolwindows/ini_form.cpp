#include "ini_form.h"

#include "axis_window_calls.h"
#include "base_window_calls.h"
#include "ini_form_fields.h"
#include "operator_dialogs.h"
#include "qx820.h"
#include "session.h"
#include "text_format.h"
#include "text_set.h"
#include "xytable_card_send.h"

#include "platform/clock.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace kelmor {
namespace {

constexpr QSize kClientSize(697, 486);
constexpr std::uint32_t kReopenPauseMs = 200; // between closing and opening the card again
constexpr int kServoItem = 0;                 // "QX820-RA" in the card-type box
constexpr int kNoItem = -1;

// The editor's window texts, the same in both editions.
constexpr const char* kDesignCaption = "生成INI文件";
constexpr const char* kTitle = "The Current QX820 Setting for XT-Table is:";
constexpr const char* kFilterGroup = "伺服滤波器参数";
constexpr std::array<const char*, kXYTableAxisCount> kColumnHeads = {"1轴", "2轴", "3轴", "4轴"};
constexpr const char* kAccLmtLabel = "加速度极限：";
constexpr const char* kForCardZero = "For Card 0";
constexpr std::array<const char*, 3> kCardTypeItems = {"QX820-RA", "QX820-RB", "QX820-RC"};

// The rows of the servo filter group: label, then the edits of card axes 1 to 4.
struct GainRow {
    const char* label;
    std::array<const char*, kXYTableAxisCount> edits;
};
constexpr GainRow kGainRows[] = {
    {"比例增益：", {"Ed_Kp1", "Ed_Kp2", "Ed_Kp3", "Ed_Kp4"}},
    {"积分增益：", {"Ed_Ki1", "Ed_Ki2", "Ed_Ki3", "Ed_Ki4"}},
    {"微分增益：", {"Ed_Kd1", "Ed_Kd2", "Ed_Kd3", "Ed_Kd4"}},
    {"速度前馈增益：", {"Ed_Kvff1", "Ed_Kvff2", "Ed_Kvff3", "Ed_Kvff4"}},
    {"加速度前馈增益：", {"Ed_Kaff1", "Ed_Kaff2", "Ed_Kaff3", "Ed_Kaff4"}},
    {"误差积分饱和值：", {"Ed_Ilmt1", "Ed_Ilmt2", "Ed_Ilmt3", "Ed_Ilmt4"}},
    {"输出饱和值：", {"Ed_MtrLmt1", "Ed_MtrLmt2", "Ed_MtrLmt3", "Ed_MtrLmt4"}},
    {"输出零点偏移值：", {"Ed_MtrBias1", "Ed_MtrBias2", "Ed_MtrBias3", "Ed_MtrBias4"}},
    {"位置误差极限：", {"Ed_PosErrLmt1", "Ed_PosErrLmt2", "Ed_PosErrLmt3", "Ed_PosErrLmt4"}},
};
constexpr std::array<const char*, kXYTableAxisCount> kAccLmtEdits = {"Ed_AccLmt1", "Ed_AccLmt2",
                                                                     "Ed_AccLmt3", "Ed_AccLmt4"};

// The right column's edits below the card-type box: label name, text, edit name.
struct CardRow {
    const char* labelName;
    const char* label;
    const char* edit;
};
constexpr CardRow kCardRowsAboveType[] = {
    {"Lb_LmtSns", "行程开关触发电平：", "Ed_LmtSns"},
    {"Lb_EncSns", "编码器方向：", "Ed_EncSns"},
};
constexpr CardRow kCardRowsBelowType[] = {
    {"Lb_SmplTm", "伺服周期(us)：", "Ed_SmplTm"},
    {"Lb_Main5", "运控卡通讯基地址：", "Ed_Address"},
    {"Lb_Main6", "运控卡中断号：", "Ed_Irq"},
    {"Lb_Kx", "X轴pulse/mm", "Ed_Kx"},
    {"Lb_Ky", "Y轴pulse/mm", "Ed_Ky"},
    {"Lb_Kz", "Z轴pulse/mm", "Ed_Kz"},
    {"Lb_Ka", "A轴pulse/mm", "Ed_Ka"},
};

template <typename Control> Control* named(Control* control, const char* name) {
    control->setObjectName(name);
    return control;
}

QLabel* fixedLabel(const char* name, const char* text, QWidget* parent) {
    return named(new QLabel(QString::fromUtf8(text), parent), name);
}

QPushButton* button(const char* name, const char* text, QWidget* parent) {
    auto* made = named(new QPushButton(QString::fromUtf8(text), parent), name);
    // Enter in a field must not press a button that writes or sends.
    made->setAutoDefault(false);
    return made;
}

} // namespace

ToolWindowUnit* createIniGenerateForm(const ToolWindowContext& context) {
    return new TIniForm(context);
}

TIniForm::TIniForm(const ToolWindowContext& context) : TToolForm(context, "IniForm") {
    setWindowTitle(QString::fromUtf8(kDesignCaption));
    // Opened from the XY-table window, which stays on top, it must come above that window.
    keepOnTop(*this);
    buildControls();
    bindFields(this, iniEditorFieldRows(), session());
    // Only the operator's pick acts, not the box set from the record.
    connect(CB_CardType, &QComboBox::activated, this, &TIniForm::CB_CardTypeChange);
    connect(Bt_WriteIni, &QPushButton::clicked, this, &TIniForm::Bt_WriteIniClick);
    connect(Bt_SetPara, &QPushButton::clicked, this, &TIniForm::Bt_SetParaClick);
    connect(Bt_Cancel, &QPushButton::clicked, this, &TIniForm::Bt_CancelClick);
}

void TIniForm::buildControls() {
    auto* title = fixedLabel("Title", kTitle, this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #1a50b0;"));

    GB_1 = named(new QGroupBox(QString::fromUtf8(kFilterGroup), this), "GB_1");
    auto* gains = new QGridLayout(GB_1);
    for (int axis = 0; axis < kXYTableAxisCount; ++axis) {
        auto* head = new QLabel(QString::fromUtf8(kColumnHeads[axis]), GB_1);
        head->setAlignment(Qt::AlignCenter);
        gains->addWidget(head, 0, axis + 1);
    }
    int row = 1;
    for (const GainRow& gainRow : kGainRows) {
        gains->addWidget(new QLabel(QString::fromUtf8(gainRow.label), GB_1), row, 0);
        for (int axis = 0; axis < kXYTableAxisCount; ++axis) {
            gains->addWidget(named(new QLineEdit(GB_1), gainRow.edits[axis]), row, axis + 1);
        }
        ++row;
    }
    // The pulse-card layout hides the group; the rows below keep their place.
    QSizePolicy keepPlace = GB_1->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    GB_1->setSizePolicy(keepPlace);

    auto* accLimits = new QGridLayout();
    accLimits->addWidget(fixedLabel("Lb_AccLmt", kAccLmtLabel, this), 0, 0);
    for (int axis = 0; axis < kXYTableAxisCount; ++axis) {
        accLimits->addWidget(named(new QLineEdit(this), kAccLmtEdits[axis]), 0, axis + 1);
    }
    accLimits->setContentsMargins(9, 0, 9, 0);

    auto* card = new QGridLayout();
    card->addWidget(fixedLabel("Lb_ForCard0", kForCardZero, this), 0, 0, 1, 2);
    row = 1;
    const auto addCardRow = [&](const CardRow& cardRow) {
        auto* label = fixedLabel(cardRow.labelName, cardRow.label, this);
        auto* edit = named(new QLineEdit(this), cardRow.edit);
        card->addWidget(label, row, 0);
        card->addWidget(edit, row, 1);
        ++row;
        return std::pair{label, edit};
    };
    for (const CardRow& cardRow : kCardRowsAboveType) {
        addCardRow(cardRow);
    }
    CB_CardType = named(new QComboBox(this), "CB_CardType");
    for (const char* item : kCardTypeItems) {
        CB_CardType->addItem(QString::fromUtf8(item));
    }
    card->addWidget(fixedLabel("Lb_CardType", "运控卡型号选择：", this), row, 0);
    card->addWidget(CB_CardType, row, 1);
    ++row;
    for (const CardRow& cardRow : kCardRowsBelowType) {
        addCardRow(cardRow);
    }
    card->setRowStretch(row, 1);
    Ed_EncSns = findChild<QLineEdit*>("Ed_EncSns");
    Lb_EncSns = findChild<QLabel*>("Lb_EncSns");
    Ed_Address = findChild<QLineEdit*>("Ed_Address");
    Ed_Irq = findChild<QLineEdit*>("Ed_Irq");
    Lb_Main5 = findChild<QLabel*>("Lb_Main5");
    Lb_Main6 = findChild<QLabel*>("Lb_Main6");

    Bt_WriteIni = button("Bt_WriteIni", "将以上所有参数写入INI文件", this);
    Bt_SetPara = button("Bt_SetPara", "将以上所有参数发送给控制卡", this);
    Bt_Cancel = button("Bt_Cancel", "Cancel", this);

    auto* left = new QVBoxLayout();
    left->addWidget(GB_1);
    left->addLayout(accLimits);
    left->addStretch(1);
    auto* columns = new QHBoxLayout();
    columns->addLayout(left, 3);
    columns->addSpacing(12);
    columns->addLayout(card, 2);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(Bt_WriteIni);
    buttons->addWidget(Bt_SetPara);
    buttons->addStretch(1);
    buttons->addWidget(Bt_Cancel);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(title);
    whole->addLayout(columns, 1);
    whole->addLayout(buttons);
    setFixedSize(kClientSize);
}

// ---- layouts ----

void TIniForm::ApplyEditorServoLayout() {
    Ed_EncSns->setEnabled(true);
    Lb_EncSns->setEnabled(true);
    GB_1->setEnabled(true);
    GB_1->setVisible(true);
}

void TIniForm::ApplyEditorStepLayout() {
    // Card type 2 has no encoder sense.
    const bool hasEncoderSense = session().XYTableConfig.CardType != kCardTypeRB;
    Ed_EncSns->setEnabled(hasEncoderSense);
    Lb_EncSns->setEnabled(hasEncoderSense);
    GB_1->setEnabled(false);
    GB_1->setVisible(false);
}

// ---- showing and closing ----

void TIniForm::FormShow() {
    EditorCancelled = false;
    const TXYTableConfig& config = session().XYTableConfig;
    cardTypeWhenShown_ = config.CardType;
    for (QWidget* shownOnly :
         std::initializer_list<QWidget*>{Lb_Main5, Lb_Main6, Ed_Address, Ed_Irq}) {
        shownOnly->setEnabled(false);
    }
    if (config.CardType == kCardTypeRA) {
        ApplyEditorServoLayout();
    } else {
        ApplyEditorStepLayout();
    }
    showIniEditorFields(this, config);
    // Type 4 has no item: the box shows none.
    const int item = config.CardType - 1;
    CB_CardType->setCurrentIndex(item >= 0 && item < CB_CardType->count() ? item : kNoItem);
    placeCentred();
}

void TIniForm::openFromTable() {
    setWindowTitle(T("QX820 Card Parameter Setting"));
    Bt_SetPara->setDefault(true);
    Bt_SetPara->setFocus();
    exec();
}

void TIniForm::FormClose() {
    if (EditorCancelled) {
        // The card type is stored as soon as it is picked; Cancel takes that back too.
        session().XYTableConfig.CardType = cardTypeWhenShown_;
        return;
    }
    if (session().CurrentCardNo == 0) {
        copyIntoCardZero();
    }
}

void TIniForm::copyIntoCardZero() {
    Session& records = session();
    const TXYTableConfig& config = records.XYTableConfig;
    TCardConfig& card = records.CardConfig[0];
    copyIniEditorRecordIntoCard(config, card, records.AxisParams[0]);
    // The other windows show what card 0's records now hold.
    if (auto* axisWindow = windowCalls<AxisWindowCalls>(host())) {
        axisWindow->ShowAxisParams(card.CurrentAxis);
    }
    if (auto* base = windowCalls<BaseWindowCalls>(host())) {
        base->ShowCardParams(0);
    }
    host().applyCardTypeLayout(card.CardType);
}

// ---- the operator's actions ----

void TIniForm::CB_CardTypeChange(int index) {
    if (index < 0) {
        return;
    }
    session().XYTableConfig.CardType = static_cast<std::uint8_t>(index + 1);
    if (index == kServoItem) {
        ApplyEditorServoLayout();
    } else {
        ApplyEditorStepLayout();
    }
}

std::optional<TXYTableConfig> TIniForm::convertedFields() {
    std::optional<TXYTableConfig> converted = convertIniEditorFields(this, session().XYTableConfig);
    if (converted && CB_CardType->currentIndex() != kNoItem) {
        converted->CardType = static_cast<std::uint8_t>(CB_CardType->currentIndex() + 1);
    }
    return converted;
}

void TIniForm::Bt_WriteIniClick() {
    // Every field converts before anything is written: the file is written whole or not at all.
    const std::optional<TXYTableConfig> converted = convertedFields();
    if (!converted) {
        return;
    }
    session().IniPath = xyTableIniPath(session());
    if (!WriteXYTableIni(session(), *converted)) {
        showErrorMessage(
            fillPlaceholders(T("Cannot write the XY-table settings to %s"), {session().IniPath}));
        return;
    }
    session().XYTableConfig = *converted;
    showPlainMessage(T("Parameters have been saved in to XYTable.ini"));
    // The file keeps what the operator wrote (its equivalents are not the editor's to change),
    // but a table the NC library would refuse is named now, in the library's words, rather
    // than when the table window is opened again.
    if (const std::optional<std::string> refusal = xyTableScalesDisagreement(session())) {
        showErrorMessage(QString::fromStdString(*refusal));
    }
}

void TIniForm::Bt_SetParaClick() {
    // Nothing reaches the card, not even the reset, unless every field converts.
    const std::optional<TXYTableConfig> converted = convertedFields();
    if (!converted) {
        return;
    }
    QX_Close();
    qxplatform::sleepMilliseconds(kReopenPauseMs);
    const TCardResult opened = QX_Open();
    const TCardResult reset = QX_Reset();
    if (opened != crOk || reset != crOk) {
        showPlainMessage(T("QX device open failed!"));
        return;
    }
    session().XYTableConfig = *converted;
    const XYTableSendPlan plan{
        .sendsSampleTime = session().currentCardConfig().CardType == kCardTypeRA,
        .servoSequence = CB_CardType->currentIndex() == kServoItem,
    };
    if (!SendXYTableParams(session().XYTableConfig, plan)) {
        ShowCommandError();
        return;
    }
    showPlainMessage(T("Parameters are sent OK, the XYTable control dialog needs reopen"));
    close();
    // The table window sets the card up from these settings when it is opened again.
    host().closeToolWindow(ToolWindow::StageControl);
}

void TIniForm::Bt_CancelClick() {
    EditorCancelled = true;
    close();
}

void TIniForm::ShowCommandError() {
    showPlainMessage(T("QX command executing error!"));
}

} // namespace kelmor
