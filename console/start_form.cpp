#include "start_form.h"

#include "jpeg_picture.h"
#include "text_set.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace {
constexpr int kClientWidth = 497;
constexpr int kClientHeight = 353;
constexpr int kLabelLeft = 332;
constexpr int kLabelTop = 324;
constexpr int kLabelPixelHeight = 19;
constexpr int kLongestWaitForScreenMs = 1000;
constexpr int kEventWaitMs = 10;
} // namespace

TStartForm::TStartForm(QWidget* parent)
    // A plain window without a frame rather than a splash screen: window managers refuse to
    // close a splash screen, and the operator who closes this one ends the program.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), Image1(new QLabel(this)),
      Label1(new QLabel(this)) {
    setObjectName("StartForm");
    setFixedSize(kClientWidth, kClientHeight);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap::fromImage(kelmor::loadJpegPicture(":/pictures/splash.jpg")));

    Label1->setObjectName("Label1");
    Label1->setText(kelmor::T("Now loading..."));
    QFont font("Times New Roman");
    font.setPixelSize(kLabelPixelHeight);
    font.setBold(true);
    font.setItalic(true);
    Label1->setFont(font);
    Label1->setStyleSheet("color: yellow; background: transparent;");
    Label1->adjustSize();
    Label1->move(kLabelLeft, kLabelTop);
}

void TStartForm::showPainted() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    show();
    QElapsedTimer waited;
    waited.start();
    while ((windowHandle() == nullptr || !windowHandle()->isExposed()) && !closeRequested_ &&
           waited.elapsed() < kLongestWaitForScreenMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kEventWaitMs);
    }
    repaint();
    // The painting reaches the window system before the program goes on creating windows.
    QGuiApplication::sync();
}

bool TStartForm::closeRequested() {
    QCoreApplication::processEvents();
    return closeRequested_;
}

void TStartForm::closeEvent(QCloseEvent* event) {
    closeRequested_ = true;
    event->accept();
    emit closedByOperator();
}
