#include "girl_form.h"

#include "blinking_label.h"
#include "jpeg_picture.h"
#include "text_set.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kelmor {
namespace {
constexpr QSize kDesignedSize(740, 709);
constexpr QSize kPictureSize(719, 617);
constexpr int kBlinkIntervalMs = 800;
// Room left for the window's frame when it must shrink to a small screen.
constexpr QSize kFrameAllowance(16, 40);
} // namespace

TGirlForm::TGirlForm(const ToolWindowContext& context) : TToolForm(context, "GirlForm") {
    setWindowTitle(T("Let's enjoy the girls!"));
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->setMinimumSize(kPictureSize / 4);
    Image1->setPixmap(QPixmap::fromImage(loadJpegPicture(":/pictures/machine.jpg")));

    Label1 = new TBlinkingLabel(T("Which one do u like the best?"), kBlinkIntervalMs, this);
    Label1->setObjectName("Label1");
    Label1->hide(); // as designed: there is only one picture to choose from

    FlatButton1 = new QPushButton(T("Thank you for watching!"), this);
    FlatButton1->setObjectName("FlatButton1");
    FlatButton1->setAutoDefault(false);
    connect(FlatButton1, &QPushButton::clicked, this, &TGirlForm::FlatButton1Click);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label1);
    bottom->addStretch();
    bottom->addWidget(FlatButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 1);
    layout->addLayout(bottom);
    resize(kDesignedSize);
}

void TGirlForm::FormShow() {
    // The designed size, or less on a screen too small for it, centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        resize(kDesignedSize.boundedTo(available.size() - kFrameAllowance));
        move(available.center() - rect().center());
    }
}

void TGirlForm::FlatButton1Click() {
    accept();
}

ToolWindowUnit* createGirlForm(const ToolWindowContext& context) {
    return new TGirlForm(context);
}

} // namespace kelmor
