// Kelmor: the splash window while the program's windows are created, then the main window and
// Qt's event loop until the main window closes, by the operator or by a TERM, INT or HUP signal.
#include "close_on_signal.h"
#include "main_form.h"
#include "program_icon.h"
#include "qt_platform_hooks.h"
#include "qt_translations.h"
#include "start_form.h"
#include "tool_window_registry.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    // A signal that asks the program to end is only noted from here on: while the application
    // object and the texts are made too, it ends the program with status 0 as soon as it can.
    kelmor::CloseOnSignal::installHandlers();
    // Qt needs its application object before any window, so it comes before the splash.
    QApplication application(argc, argv);
    // The application's name captions its message boxes. No display name is set: Qt would
    // append it to every window's caption.
    QApplication::setApplicationName("Kelmor");
    QApplication::setWindowIcon(kelmor::programIcon());
    kelmor::installQtTranslations(application);
    // From here on a signal closes the program as its close button does. One that came before
    // the splash, or while it was painted, ends the program before its windows are made.
    kelmor::CloseOnSignal closeOnSignal;
    if (kelmor::CloseOnSignal::received()) {
        return 0;
    }
    TStartForm splash;
    splash.showPainted();
    if (kelmor::CloseOnSignal::received()) {
        return 0;
    }

    kelmor::installQtPlatformHooks();

    // The main window creates the tool windows of the table, in its order.
    TMainForm MainForm(kelmor::toolWindowRows());

    QObject::connect(&closeOnSignal, &kelmor::CloseOnSignal::closeRequested, &MainForm,
                     &TMainForm::closeWithoutQuestions);
    // Closing the splash, or a signal while loading, ends the program before the card is opened
    // or a setting written.
    splash.hide();
    if (splash.closeRequested() || kelmor::CloseOnSignal::received()) {
        kelmor::removeQtPlatformHooks();
        return 0;
    }
    // The hidden splash stays until the program ends: a close the window manager sent it just
    // before it went arrives afterwards and closes the main window.
    QObject::connect(&splash, &TStartForm::closedByOperator, &MainForm, &QWidget::close,
                     Qt::QueuedConnection);

    // The whole screen also where no window manager maximises windows (a bare X session).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        MainForm.setGeometry(screen->availableGeometry());
    }
    MainForm.showMaximized();
    const int result = QApplication::exec();
    kelmor::removeQtPlatformHooks();
    return result;
}
