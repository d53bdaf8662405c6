/*
 * Builds the status window's two pages from caption tables and refreshes them from the card at
 * each poll. Timer1Timer first reads the status and mode words of all four axes into values_,
 * passes three of them to the limit-switch handling, and then paints the page that the session's
 * flag names, plus the digital inputs while the I/O window shows. The tables pair each mask with
 * its caption, so they drive both the building and the painting. Axis reads apply to the axis last
 * chosen with QX_Axis, so each poll ends by choosing the session's current axis again.
 */
#include "status_frame.h"

#include "limit_switches.h"
#include "qx820.h"
#include "session.h"
#include "text_set.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <bit>

namespace {

// The two colours alone carry an indicator's state; its text stays "x" throughout.
const QColor kClearColour(128, 128, 128);
const QColor kSetColour(255, 0, 0);
constexpr int kFramePointSize = 8;

// The name becomes part of the object names: "MtnDone" gives the caption Lb_MtnDone and, for axis
// 2, the indicator Lb_MtnDone2.
struct BitCaption {
    std::uint16_t mask;
    const char* name;
    const char* caption;
};

// The axis page's rows, in the order they are shown and coloured.
constexpr BitCaption kAxisBits[] = {
    {stsMtnDone, "MtnDone", "Motion Done"},
    {stsServoAlm, "ServoAlm", "Servo Alarm"},
    {stsBrkReached, "BrkReached", "Brk Pnt Reached"},
    {stsCaptured, "Captured", "Pos Captured"},
    {stsMtnErr, "MtnErr", "Motion Error"},
    {stsPosLmtTriggered, "PosLmtTriggered", "Pos Lmt Trig"},
    {stsNegLmtTriggered, "NegLmtTriggered", "Neg Lmt Trig"},
    {stsHostCmdErr, "HostCmdErr", "Host Cmd Err"},
    {stsLoopClosed, "LoopClosed", "Loop Closed"},
    {stsAxisOn, "AxisOn", "Axis On"},
    {stsInMtn, "InMtn", "Axis In Motion"},
    {stsLmtOn, "LmtOn", "Lmt Enabled"},
    {stsHomeCapt, "HomeCapt", "Home Capture"},
    {stsIndexCapt, "IndexCapt", "Index Capture"},
};

struct ProfileCaption {
    const char* name;
    const char* caption;
};
// The order has to agree with kPrflT, kPrflS, kPrflV, kPrflG and kPrflC, because ShowProfileMode
// compares those values with the row index.
constexpr ProfileCaption kProfileRows[] = {
    {"PrflT", "T Curve"}, {"PrflS", "S Curve"},  {"PrflV", "Vel Contouring"},
    {"PrflG", "G Mode"},  {"PrflC", "Crd Mode"},
};

struct CrdBitCaption {
    std::uint16_t mask;
    const char* caption;
};

// The coordinate page's rows; row n shows bit n of the word (Lb_CrdStsShowBit<n>).
constexpr CrdBitCaption kCrdBits[] = {
    {CrdAllDone, "All Motion done or no cmd"},
    {CrdListEnded, "Interp input finish"},
    {CrdCycleTooShort, "Sample time too small"},
    {CrdCmdErr, "Crd command error"},
    {CrdSegDone, "Single segment finished"},
    {CrdAccAlarm, "Max acc exceeded"},
    {CrdAuStpOn, "Auto stop enabled"},
    {CrdImmediate, "Immediately Interp mode"},
    {CrdNoMap, "No crd projections CMD"},
    {CrdAxisErr, "Axis error"},
    {CrdMtnErr, "Crd Motion error"},
};

constexpr const char* kAxisHeaders[] = {" 1", " 2", " 3", " 4"};
constexpr const char* kAxisPositionCaptions[] = {"Axis 1：", "Axis 2:", "Axis 3：", "Axis 4："};
constexpr const char* kCrdPositionCaptions[] = {"Axis X：", "Axis Y：", "Axis Z：", "Axis A："};

// Starts in the clear colour, so nothing looks set before the first poll.
QLabel* makeIndicator(QWidget* parent, const QString& name) {
    auto* label = new QLabel("x", parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    TStatusFrm::paintIndicator(label, false);
    return label;
}

// Shows 0 until a poll writes the first position.
QLabel* makeValue(QWidget* parent, const QString& name) {
    auto* label = new QLabel("0", parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    return label;
}

QLabel* makeCaption(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A group of four positions below a page's indicator grid: captions Lb_Axis<name>, values
// <valuePrefix><name>.
struct PositionGroup {
    const char* objectName;
    const char* title;
    // Points to at least four captions, in the order of names; addPositionGroup reads entries 0 to
    // 3 of both without checking the length.
    const char* const* captions;
    QStringList names;
    const char* valuePrefix;
};

// Completes a page, so it is called once per page and after its grid is filled. The value labels
// go back through values for the polls to write to. With the prefix "Lb_Pos", the name "X" gives
// the caption Lb_AxisX and the value Lb_PosX.
void addPositionGroup(QWidget* page, QGridLayout* grid, const PositionGroup& group,
                      std::array<QLabel*, 4>& values) {
    auto* box = new QGroupBox(kelmor::T(group.title), page);
    box->setObjectName(group.objectName);
    auto* boxGrid = new QGridLayout(box);
    boxGrid->setVerticalSpacing(0);
    for (int row = 0; row < 4; ++row) {
        const QString& name = group.names[row];
        boxGrid->addWidget(makeCaption(box, "Lb_Axis" + name, kelmor::T(group.captions[row])), row,
                           0);
        QLabel* value = makeValue(box, group.valuePrefix + name);
        values[static_cast<std::size_t>(row)] = value;
        boxGrid->addWidget(value, row, 1);
    }
    // This becomes the page's own layout and takes over the grid, which has had no parent until
    // now.
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(box);
    // Takes up the spare height at the bottom, so the rows stay close together when the frame is
    // tall.
    layout->addStretch();
}

} // namespace

using namespace kelmor;

TStatusFrm::TStatusFrm(QWidget* parent)
    : QWidget(parent), PageControl1(new QTabWidget(this)), Timer1(new QTimer(this)) {
    setObjectName("StatusFrm1");
    setFixedWidth(kFrameWidth);
    // Small enough that every row and the positions fit beside the documents on an 800 x 600
    // screen; the family follows the main window.
    QFont compact;
    compact.setPointSize(kFramePointSize);
    setFont(compact);
    PageControl1->setObjectName("PageControl1");
    TabSheet_CrdSts = createCrdPage();
    TabSheet_AxisSts = createAxisPage();
    PageControl1->addTab(TabSheet_CrdSts, T("Crd Status"));
    PageControl1->addTab(TabSheet_AxisSts, T("Axis Status"));
    // Chosen before the connection below is made, so building the frame emits neither page signal.
    PageControl1->setCurrentWidget(TabSheet_AxisSts);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        // The signals only report the change. Timer1Timer goes by the session's
        // StatusShowsAxisPage and not by the tab in front, so that flag has to follow these
        // signals for the visible page to be refreshed.
        if (PageControl1->currentWidget() == TabSheet_AxisSts) {
            emit TabSheet_AxisStsShow();
        } else {
            emit TabSheet_CrdStsShow();
        }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1);

    Timer1->setObjectName("Timer1");
    // Sets the interval only; the constructor does not start the timer.
    Timer1->setInterval(kPollIntervalMs);
}

// Changes one caption, which createAxisPage has stored in loopCaption_. Every type other than
// kCardTypeRA gets the pulse-card text.
void TStatusFrm::applyCardTypeLayout(std::uint8_t cardType) {
    loopCaption_->setText(cardType == kCardTypeRA ? TIn("servo card", "Loop closed")
                                                  : TIn("pulse card", "Loop Closed"));
}

// Grid column 0 holds captions and columns 1 to 4 the axes. Row 0 holds the axis headers, rows 1
// to 14 the status bits, and the profile modes start at row 15.
QWidget* TStatusFrm::createAxisPage() {
    // Has no parent yet; the tab widget takes ownership when the constructor adds the page.
    auto* page = new QWidget();
    page->setObjectName("TabSheet_AxisSts");
    auto* grid = new QGridLayout();
    grid->setVerticalSpacing(1);
    for (int axis = 1; axis <= 4; ++axis) {
        grid->addWidget(
            makeCaption(page, QString("Lb_Axis%1%1").arg(axis), T(kAxisHeaders[axis - 1])), 0, axis,
            Qt::AlignCenter);
    }
    int row = 1;
    for (const BitCaption& bit : kAxisBits) {
        StatusRow statusRow{bit.mask, {}};
        QLabel* caption = makeCaption(page, QString("Lb_%1").arg(bit.name), T(bit.caption));
        if (bit.mask == stsLoopClosed) {
            loopCaption_ = caption;
        }
        grid->addWidget(caption, row, 0);
        for (int axis = 1; axis <= 4; ++axis) {
            QLabel* indicator = makeIndicator(page, QString("Lb_%1%2").arg(bit.name).arg(axis));
            statusRow.indicators[static_cast<std::size_t>(axis - 1)] = indicator;
            grid->addWidget(indicator, row, axis);
        }
        // Stored with its mask, so showAxisPage needs no second look at the caption table.
        statusRows_.push_back(statusRow);
        ++row;
    }
    for (int profile = 0; profile < kProfileCount; ++profile) {
        const ProfileCaption& caption = kProfileRows[profile];
        grid->addWidget(makeCaption(page, QString("Lb_%1").arg(caption.name), T(caption.caption)),
                        row, 0);
        for (int axis = 1; axis <= 4; ++axis) {
            QLabel* indicator = makeIndicator(page, QString("Lb_%1%2").arg(caption.name).arg(axis));
            // Indexed by axis first, so that one axis's whole set can be handed to
            // ShowProfileMode.
            profileIndicators_[static_cast<std::size_t>(axis - 1)]
                              [static_cast<std::size_t>(profile)] = indicator;
            grid->addWidget(indicator, row, axis);
        }
        ++row;
    }
    const QStringList axisNames = {"1", "2", "3", "4"};
    addPositionGroup(page, grid,
                     {"GroupBox1", "Axis Position", kAxisPositionCaptions, axisNames, "Lb_Pos"},
                     positionLabels_);
    return page;
}

QWidget* TStatusFrm::createCrdPage() {
    auto* page = new QWidget();
    page->setObjectName("TabSheet_CrdSts");
    auto* grid = new QGridLayout();
    // crdIndicators_ runs parallel to kCrdBits, and showCrdPage uses one index for both, so a row
    // added to only one of them must not compile.
    static_assert(std::size(kCrdBits) == std::tuple_size_v<decltype(crdIndicators_)>);
    for (std::size_t row = 0; row < crdIndicators_.size(); ++row) {
        // The bit number places the row and names its labels: a mask of 0x0004 gives bit 2, grid
        // row 2 and Lb_CrdStsShowBit2. Each mask therefore has to have exactly one bit set.
        const int bit = std::countr_zero(kCrdBits[row].mask);
        grid->addWidget(
            makeCaption(page, QString("Lb_CrdStsBit%1").arg(bit), T(kCrdBits[row].caption)), bit,
            0);
        QLabel* indicator = makeIndicator(page, QString("Lb_CrdStsShowBit%1").arg(bit));
        crdIndicators_[row] = indicator;
        grid->addWidget(indicator, bit, 1);
    }
    const QStringList crdNames = {"X", "Y", "Z", "A"};
    addPositionGroup(page, grid,
                     {"GroupBox2", "Crd Position", kCrdPositionCaptions, crdNames, "Lb_Pos"},
                     crdPositionLabels_);
    return page;
}

// Keeps the pointers only, so the labels have to exist for as long as showInputs may paint them. A
// null entry is allowed and is skipped there.
void TStatusFrm::setInputIndicators(const std::array<QLabel*, 16>& indicators) {
    for (std::size_t bit = 0; bit < indicators.size(); ++bit) {
        inputIndicators_[bit] = indicators[bit];
    }
}

// Returns early when the colour is already right, so a poll that finds nothing changed sets no
// palettes and causes no repainting.
void TStatusFrm::paintIndicator(QLabel* indicator, bool set) {
    const QColor& colour = set ? kSetColour : kClearColour;
    QPalette palette = indicator->palette();
    if (palette.color(QPalette::WindowText) == colour) {
        return;
    }
    palette.setColor(QPalette::WindowText, colour);
    indicator->setPalette(palette);
}

// The words are read first because the limit switches and the axis page both work from values_.
// The status reads happen whichever page shows, so limit switches are followed on the coordinate
// page too.
void TStatusFrm::Timer1Timer() {
    readAxisWords();
    // Indexes 0 to 2 are axes 1 to 3; the word of axis 4 is used for display only.
    HandleLimitSwitches(values_.status[0], values_.status[1], values_.status[2]);
    if (session().StatusShowsAxisPage) {
        showAxisPage();
    } else {
        showCrdPage();
    }
    if (session().IoFormVisible) {
        showInputs();
    }
    // The reads above leave another axis chosen: axis 4 after the axis page, axis 1 after the
    // coordinate page. Without this line, a later command meant for the current axis would go to
    // that one.
    QX_Axis(static_cast<uint16_t>(session().currentCardConfig().CurrentAxis));
}

// Each axis has to be chosen before its two reads. The order ends with axis 1, which is therefore
// the chosen axis when the limit switches are handled.
void TStatusFrm::readAxisWords() {
    for (const int axis : {2, 3, 4, 1}) {
        const auto index = static_cast<std::size_t>(axis - 1);
        QX_Axis(static_cast<uint16_t>(axis));
        QX_GetSts(&values_.status[index]);
        QX_GetMode(&values_.mode[index]);
    }
}

// Paints status and mode from the words already read in this poll; only the positions are fetched
// here, which needs the axes chosen once more.
void TStatusFrm::showAxisPage() {
    for (const StatusRow& row : statusRows_) {
        ShowStatusBits(row);
    }
    for (std::size_t axis = 0; axis < 4; ++axis) {
        ShowProfileMode(values_.mode[axis], profileIndicators_[axis]);
    }
    for (std::size_t axis = 0; axis < 4; ++axis) {
        QX_Axis(static_cast<uint16_t>(axis + 1));
        QX_GetAtlPos(&values_.position[axis]);
    }
    for (std::size_t axis = 0; axis < 4; ++axis) {
        positionLabels_[axis]->setText(QString::number(values_.position[axis]));
    }
}

// Reads the coordinate status and the profile point only while this page is the one polled.
void TStatusFrm::showCrdPage() {
    QX_GetCrdSts(&values_.crdStatus);
    for (std::size_t row = 0; row < crdIndicators_.size(); ++row) {
        paintIndicator(crdIndicators_[row], (values_.crdStatus & kCrdBits[row].mask) != 0);
    }
    // The card writes the coordinates one by one and stops at the first failing read.
    QX_GetPrfPnt(values_.profilePoint.data());
    for (std::size_t axis = 0; axis < 4; ++axis) {
        // Three decimals, rounded: 12.3456 is shown as 12.346.
        crdPositionLabels_[axis]->setText(QString::asprintf("%.3f", values_.profilePoint[axis]));
    }
}

// Bit n of the input word belongs to indicator n: a word of 0x0008 lights only indicator 3.
void TStatusFrm::showInputs() {
    QX_ExInpt(&values_.inputs);
    for (std::size_t bit = 0; bit < inputIndicators_.size(); ++bit) {
        if (QLabel* indicator = inputIndicators_[bit]) {
            paintIndicator(indicator, (values_.inputs & (1u << bit)) != 0);
        }
    }
}

// One row is one bit across the four axes, so the same mask is tested against each axis's status
// word.
void TStatusFrm::ShowStatusBits(const StatusRow& row) {
    for (std::size_t axis = 0; axis < 4; ++axis) {
        paintIndicator(row.indicators[axis], (values_.status[axis] & row.mask) != 0);
    }
}

// Lights the one row that matches the mode field of an axis's mode word and clears the others. The
// field is masked out and shifted down before it is compared, so the other bits of the word have
// no effect.
void TStatusFrm::ShowProfileMode(std::uint16_t mode,
                                 const std::array<QLabel*, kProfileCount>& indicators) {
    int lit = -1;
    switch ((mode & modeFieldMask) >> modeFieldShift) {
    case modePrflT: lit = kPrflT; break;
    case modePrflV: lit = kPrflV; break;
    case modePrflS: lit = kPrflS; break;
    case modePrflG: lit = kPrflG; break;
    case modeCoordinated: lit = kPrflC; break;
    default: return; // values 4, 6 and 7 name no mode: the indicators keep their colours
    }
    // Every row is painted, not just the lit one, so that the row of the previous mode goes back
    // to the clear colour.
    for (int profile = 0; profile < kProfileCount; ++profile) {
        paintIndicator(indicators[static_cast<std::size_t>(profile)], profile == lit);
    }
}
