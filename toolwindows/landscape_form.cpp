/*
 * Builds a modal window that shows the pictures of kLandscapes in a grid of two rows and three
 * columns, with texts and a closing button in the place left over. The constructor loads and lays
 * out everything once through framedPicture; FormShow only sizes the window, and the button ends
 * the dialog with accept.
 */
#include "landscape_form.h"

#include "blinking_label.h"
#include "jpeg_picture.h"
#include "text_set.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kelmor {
namespace {

constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 721;
constexpr int kBlinkIntervalMs = 800;
constexpr int kColumns = 3;

struct Landscape {
    const char* resource;
    const char* place;
};
// An entry's position decides both its grid place and its object names: index 0 becomes Image1 and
// Lb_Place1. The place is an English text that is looked up with T when the caption is made.
constexpr Landscape kLandscapes[TLandScapeForm::kPictureCount] = {
    {":/pictures/landscape_lake.jpg", "Mountain Lake"},
    {":/pictures/landscape_valley.jpg", "River Valley"},
    {":/pictures/landscape_dunes.jpg", "Desert Dunes"},
    {":/pictures/landscape_coast.jpg", "Coastline"},
    {":/pictures/landscape_forest.jpg", "Forest Hills"},
};

// A picture stretched into its frame with its place's name over its lower left corner.
QLabel* framedPicture(QWidget* parent, int index) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QString("Image%1").arg(index + 1));
    picture->setFrameShape(QFrame::Box);
    // The picture fills its label without keeping its proportions.
    picture->setScaledContents(true);
    picture->setMinimumSize(160, 120);
    // Ignored keeps the size of the loaded picture out of the layout, so the stretch factors alone
    // share out the space and a large drawing cannot widen its column. The minimum size stops a
    // frame from collapsing.
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture->setPixmap(QPixmap::fromImage(loadJpegPicture(kLandscapes[index].resource)));
    // The caption is a child of the picture and in no layout, so it moves along with the picture
    // and keeps its offset inside it.
    auto* caption = new QLabel(T(kLandscapes[index].place), picture);
    caption->setObjectName(QString("Lb_Place%1").arg(index + 1));
    caption->setStyleSheet("color: #00a000; background: transparent; font-weight: bold;");
    caption->move(8, 8);
    return picture;
}

} // namespace

TLandScapeForm::TLandScapeForm(const ToolWindowContext& context)
    : TToolForm(context, "LandScapeForm") {
    setWindowTitle(T("Let's enjoy the landscape"));
    resize(kClientWidth, kClientHeight);
    // Changing window flags hides a window that is already shown, so this is done while building.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    auto* pictures = new QGridLayout;
    for (int index = 0; index < kPictureCount; ++index) {
        Images[static_cast<std::size_t>(index)] = framedPicture(this, index);
        // Index 4 lands in row 1, column 1, which leaves row 1, column 2 for the corner layout; a
        // sixth picture would fall on the same cell.
        pictures->addWidget(Images[static_cast<std::size_t>(index)], index / kColumns,
                            index % kColumns);
    }
    Lb_Blink = new TBlinkingLabel(T("Which one do you like the best?"), kBlinkIntervalMs, this);
    Lb_Blink->setObjectName("Lb_Blink");
    Lb_Author = new QLabel(T("Drawn for Kelmor by its developers"), this);
    Lb_Author->setObjectName("Lb_Author");
    QFont bold = Lb_Author->font();
    bold.setBold(true);
    Lb_Author->setFont(bold);
    FlatButton1 = new QPushButton(T("Thank you for watching"), this);
    FlatButton1->setObjectName("FlatButton1");
    connect(FlatButton1, &QPushButton::clicked, this, &TLandScapeForm::FlatButton1Click);

    // The sixth place of the grid holds the texts and the button.
    auto* corner = new QVBoxLayout;
    corner->addStretch();
    corner->addWidget(Lb_Blink, 0, Qt::AlignCenter);
    corner->addWidget(Lb_Author, 0, Qt::AlignCenter);
    corner->addWidget(FlatButton1, 0, Qt::AlignCenter);
    corner->addStretch();
    pictures->addLayout(corner, 1, 2);
    // Every picture gets the same share of the window, whatever the screen.
    for (int row = 0; row < 2; ++row) {
        pictures->setRowStretch(row, 1);
    }
    for (int column = 0; column < kColumns; ++column) {
        pictures->setColumnStretch(column, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pictures);
}

void TLandScapeForm::FormShow() {
    // Maximised; the screen's free area is set as well for screens without a window manager.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
    // The state is added to the present one, so other state bits survive, and the window is
    // maximised even when there is no primary screen.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TLandScapeForm::FlatButton1Click() {
    accept();
}

ToolWindowUnit* createLandScapeForm(const ToolWindowContext& context) {
    return new TLandScapeForm(context);
}

} // namespace kelmor
