/*
 * Switches the card's outputs from pairs of radio buttons and provides the labels on which its
 * inputs are shown. A button that becomes checked calls its entry of kBitHandlers, which ends in
 * SetOutputBit, where the new word is derived from the session's OutputImage and sent. The inputs
 * are not read here: FormShow raises IoFormVisible and hands the labels to the status frame.
 * FormClose lowers that flag again, and so does the destructor when the window is still visible.
 */
#include "io_form.h"

#include "call_reports.h"
#include "session.h"
#include "status_frame.h"
#include "text_set.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kelmor {
namespace {

// The context of the window's own texts in the edition's text set.
constexpr const char* kTexts = "I/O window";
constexpr int kIndicatorPixels = 20;
constexpr int kOutputColumns = 4;

QString windowText(const char* english) {
    return TIn(kTexts, english);
}

// The last digit is the level and the digits before it are the bit, which keeps the names
// distinct: bit 1 level 0 gives Rb_Bit10, bit 10 level 0 gives Rb_Bit100.
QString bitName(int bit, int level) {
    return QStringLiteral("Rb_Bit%1%2").arg(bit).arg(level);
}

// Each bit's click handlers, level 0 and level 1.
using BitHandler = void (TIoForm::*)();
// The row is the bit and the column the level, and buildOutputs relies on that order: a misplaced
// entry would make a button switch another output.
constexpr BitHandler kBitHandlers[TIoForm::kBits][2] = {
    {&TIoForm::Rb_Bit00Click, &TIoForm::Rb_Bit01Click},
    {&TIoForm::Rb_Bit10Click, &TIoForm::Rb_Bit11Click},
    {&TIoForm::Rb_Bit20Click, &TIoForm::Rb_Bit21Click},
    {&TIoForm::Rb_Bit30Click, &TIoForm::Rb_Bit31Click},
    {&TIoForm::Rb_Bit40Click, &TIoForm::Rb_Bit41Click},
    {&TIoForm::Rb_Bit50Click, &TIoForm::Rb_Bit51Click},
    {&TIoForm::Rb_Bit60Click, &TIoForm::Rb_Bit61Click},
    {&TIoForm::Rb_Bit70Click, &TIoForm::Rb_Bit71Click},
    {&TIoForm::Rb_Bit80Click, &TIoForm::Rb_Bit81Click},
    {&TIoForm::Rb_Bit90Click, &TIoForm::Rb_Bit91Click},
    {&TIoForm::Rb_Bit100Click, &TIoForm::Rb_Bit101Click},
    {&TIoForm::Rb_Bit110Click, &TIoForm::Rb_Bit111Click},
    {&TIoForm::Rb_Bit120Click, &TIoForm::Rb_Bit121Click},
    {&TIoForm::Rb_Bit130Click, &TIoForm::Rb_Bit131Click},
    {&TIoForm::Rb_Bit140Click, &TIoForm::Rb_Bit141Click},
    {&TIoForm::Rb_Bit150Click, &TIoForm::Rb_Bit151Click},
};

} // namespace

ToolWindowUnit* createIoForm(const ToolWindowContext& context) {
    return new TIoForm(context);
}

TIoForm::TIoForm(const ToolWindowContext& context) : TToolForm(context, "IoForm") {
    setWindowTitle(T("I/O control"));
    setFixedSize(kFormWidth, kFormHeight);
    auto* layout = new QVBoxLayout(this);
    auto* inputs = new QGridLayout;
    buildInputs(inputs);
    layout->addLayout(inputs);
    layout->addSpacing(8);
    auto* outputs = new QGridLayout;
    buildOutputs(outputs);
    layout->addLayout(outputs);
    layout->addStretch();
}

TIoForm::~TIoForm() {
    // A window destroyed while shown (the base-parameter window's reload) takes the input poll
    // with it; its indicators leave the status frame by themselves.
    if (isVisible()) {
        // Once the base class's destructor runs, a virtual call no longer reaches this class's
        // FormClose, so the flag has to be lowered here.
        session().IoFormVisible = false;
    }
}

void TIoForm::buildInputs(QGridLayout* grid) {
    auto* legend = new QLabel(windowText("Input Status(Red---1，high；Gray---0，low)："), this);
    legend->setObjectName("Label18");
    grid->addWidget(legend, 0, 0, 1, kBits + 1);
    auto* bitCaption = new QLabel(windowText("Bit："), this);
    bitCaption->setObjectName("Label1");
    grid->addWidget(bitCaption, 1, 0);
    QFont indicatorFont = font();
    indicatorFont.setBold(true);
    indicatorFont.setPixelSize(kIndicatorPixels);
    for (int bit = 0; bit < kBits; ++bit) {
        // The operator sees the inputs numbered from 1, while object names and array indexes count
        // from 0: the label under 1 is Lb_Inbit0. Grid column 0 belongs to the caption, hence bit
        // + 1.
        auto* number = new QLabel(QString::number(bit + 1), this);
        number->setAlignment(Qt::AlignCenter);
        grid->addWidget(number, 1, bit + 1);
        auto* indicator = new QLabel(QStringLiteral("x"), this);
        indicator->setObjectName(QStringLiteral("Lb_Inbit%1").arg(bit));
        indicator->setFont(indicatorFont);
        indicator->setAlignment(Qt::AlignCenter);
        grid->addWidget(indicator, 2, bit + 1);
        inputIndicators_[static_cast<std::size_t>(bit)] = indicator;
    }
}

void TIoForm::buildOutputs(QGridLayout* grid) {
    auto* legend = new QLabel(windowText("Output Status (1--high，0--low)："), this);
    legend->setObjectName("Label20");
    grid->addWidget(legend, 0, 0, 1, kOutputColumns);
    for (int bit = 0; bit < kBits; ++bit) {
        // The number is put in before the lookup, so the text set is asked for the finished
        // caption, such as "Bit 5". The named array keeps the bytes alive while windowText uses
        // the pointer.
        const QByteArray caption = QStringLiteral("Bit %1").arg(bit).toUtf8();
        auto* group = new QGroupBox(windowText(caption.constData()), this);
        group->setObjectName(QStringLiteral("FlatGroupBox%1").arg(bit + 1));
        auto* row = new QHBoxLayout(group);
        for (int level = 0; level < 2; ++level) {
            auto* button = new QRadioButton(QString::number(level), group);
            button->setObjectName(bitName(bit, level));
            // This happens before toggled is connected, so building the window sends nothing.
            // Level 1 is only a starting state that showOutputImage replaces.
            button->setChecked(level == 1);
            row->addWidget(button);
            outputButtons_[static_cast<std::size_t>(bit)][static_cast<std::size_t>(level)] = button;
            // A click on the button that is not yet checked acts; checking it from code
            // (showing the image) blocks the signal and sends nothing.
            const BitHandler handler =
                kBitHandlers[static_cast<std::size_t>(bit)][static_cast<std::size_t>(level)];
            // Changing a pair raises toggled on both buttons, once for going off and once for
            // going on. The checked test lets only the latter through, so one change sends one
            // word.
            connect(button, &QRadioButton::toggled, this, [this, handler](bool checked) {
                if (checked) {
                    (this->*handler)();
                }
            });
        }
        // Row 0 holds the legend, so bit 5 goes to row 1 + 5 / 4 = 2 and column 5 % 4 = 1.
        grid->addWidget(group, 1 + bit / kOutputColumns, bit % kOutputColumns);
    }
}

QRadioButton* TIoForm::outputButton(int bit, int level) const {
    return outputButtons_[static_cast<std::size_t>(bit)][static_cast<std::size_t>(level)];
}

void TIoForm::SetOutputBit(int bit, int level) {
    // The bit must lie in 0..15. With an image of 0x0005, setting bit 1 uses mask 0x0002 and gives
    // 0x0007, while clearing bit 2 uses mask 0x0004 and gives 0x0001; the other bits keep their
    // levels.
    const auto mask = static_cast<std::uint16_t>(1u << bit);
    const std::uint16_t image = session().OutputImage;
    const auto word = static_cast<std::uint16_t>(level == 0 ? image & ~mask : image | mask);
    const TCardResult status = QX_ExOpt(word);
    // After a refused word the next change still starts from the last accepted one. The call is
    // reported in both cases.
    if (status == crOk) {
        session().OutputImage = word;
    }
    ReportCallInt(status, "QX_ExOpt", word);
}

void TIoForm::FormShow() {
    placeByScreenWidth(kDesignedPlace);
    session().ActiveControlWindow = kIoControlWindow;
    session().IoFormVisible = true;
    // Command files may have changed the outputs while the window was hidden, so the buttons are
    // set anew at each showing.
    showOutputImage();
    registerInputIndicators();
}

void TIoForm::FormClose() {
    session().IoFormVisible = false;
    session().ActiveControlWindow = kNoControlWindow;
}

void TIoForm::showOutputImage() {
    const std::uint16_t image = session().OutputImage;
    for (int bit = 0; bit < kBits; ++bit) {
        // An image of 0x0004 gives level 1 for bit 2, which checks Rb_Bit21, and level 0 for the
        // other bits.
        const int level = (image >> bit) & 1;
        QRadioButton* button = outputButton(bit, level);
        const QSignalBlocker quiet(button);
        button->setChecked(true);
        // The pair is exclusive: the other button clears without a signal of its own that acts.
    }
}

void TIoForm::registerInputIndicators() {
    // With no status frame nothing is handed over, and the window still opens.
    if (TStatusFrm* frame = host().statusFrame()) {
        frame->setInputIndicators(inputIndicators_);
    }
}

} // namespace kelmor
