// The system's request to end the program: SIGTERM (a logout, a service stop), SIGINT (Ctrl+C at
// the terminal) and SIGHUP (the terminal went away). The program then closes as its close button
// closes it, without waiting on the operator: the table is stopped, the card reset and the start
// options saved by the main window's own closing.
//
// The handlers only note the signal and write a byte to a socket pair. The GUI thread reads it
// wherever it lets events through: in its event loop, inside a modal box or dialog, and inside a
// G-code run or a wait for the card, which let messages through as well. The program installs
// them before anything else, so that a signal during its start-up ends it as well: the start-up
// asks received() where it can end early, and the event loop reads the byte that waits.
#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace kelmor {

class CloseOnSignal : public QObject {
    Q_OBJECT
public:
    // The signals that close the program.
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    // Installs the handlers, unless installHandlers() did (one instance at a time, after the
    // application object). A signal that came before is acted on once events are let through. A
    // signal the program was started with ignored stays ignored: nohup's hang-up, the Ctrl+C of
    // the terminal for a job that a script started in the background.
    explicit CloseOnSignal(QObject* parent = nullptr);
    // Puts back what the signals did before; after one of them came, they stay ignored.
    ~CloseOnSignal() override;
    CloseOnSignal(const CloseOnSignal&) = delete;
    CloseOnSignal& operator=(const CloseOnSignal&) = delete;

    // Whether one of the signals has come, also while no event was let through yet (the
    // program's windows are still being made).
    static bool received();

    // Installs the handlers before there is an application object, first thing in the program:
    // from then on a signal is only noted and never ends the program at once, also while the
    // application object and the texts are made. The instance made later takes them over.
    static void installHandlers();

signals:
    // The first signal, on the GUI thread: the boxes and dialogs open at that moment have been
    // closed as without a button, and every later box is answered without showing it (it goes
    // to standard error with its default answer; file dialogs count as cancelled). The close
    // this starts is not started again by a further signal.
    void closeRequested();

private:
    void readSignals();

    QSocketNotifier* notifier_ = nullptr;
    bool closing_ = false;
};

} // namespace kelmor
