#include "girl_form.h"

#include "blinking_label.h"
#include "jpeg_picture.h"
#include "text_set.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace kelmor {
namespace {
constexpr int kClientWidth = 740;
constexpr int kClientHeight = 709;
constexpr QRect kPicturePlace(10, 10, 719, 617);
constexpr int kBlinkIntervalMs = 800;
} // namespace

TGirlForm::TGirlForm(const ToolWindowContext& context) : TToolForm(context, "GirlForm") {
    setWindowTitle(T("Let's enjoy the girls!"));
    setFixedSize(kClientWidth, kClientHeight);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(kPicturePlace);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(loadJpegPicture(":/pictures/machine.jpg")));

    Label1 = new TBlinkingLabel(T("Which one do u like the best?"), kBlinkIntervalMs, this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(20, 640, 300, 24);
    Label1->hide(); // as designed: there is only one picture to choose from

    FlatButton1 = new QPushButton(T("Thank you for watching!"), this);
    FlatButton1->setObjectName("FlatButton1");
    FlatButton1->setGeometry(kClientWidth - 230, 645, 200, 32);
    connect(FlatButton1, &QPushButton::clicked, this, &TGirlForm::FlatButton1Click);
}

void TGirlForm::FormShow() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void TGirlForm::FlatButton1Click() {
    accept();
}

ToolWindowUnit* createGirlForm(const ToolWindowContext& context) {
    return new TGirlForm(context);
}

} // namespace kelmor
