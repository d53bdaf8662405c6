#include "close_on_signal.h"

#include "operator_dialogs.h"

#include "platform/message_hooks.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kelmor {
namespace {

// Set by the handler; read by the GUI thread.
volatile std::sig_atomic_t signalReceived = 0;
// The socket the handler writes its byte to; -1 while no handler is installed.
volatile std::sig_atomic_t signalWriteEnd = -1;

// The installed handlers: the socket's read end and what each signal did before.
struct InstalledHandlers {
    bool active = false;
    int readEnd = -1;
    std::array<struct sigaction, CloseOnSignal::kSignals.size()> previous{};
    std::array<bool, CloseOnSignal::kSignals.size()> installed{};
};
InstalledHandlers handlers;

// Only async-signal-safe calls here: the GUI thread does the rest once it reads the byte.
extern "C" void noteCloseSignal(int) {
    const int savedErrno = errno;
    signalReceived = 1;
    const char byte = 1;
    // A full socket already holds a byte that wakes the GUI thread.
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &byte, 1);
    errno = savedErrno;
}

// The boxes after the operator was let go: nothing is shown and nothing waits.
class UnaskedDialogs final : public OperatorDialogs {
public:
    int messageBox(const QString& text, const QString& caption, unsigned flags) override {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
        return qxplatform::defaultMessageBoxAnswer(flags);
    }
    QString openFileName(const QString&, const QString&, int&) override { return QString(); }
    QString saveFileName(const QString&, const QString&, const QString&, int&) override {
        return QString();
    }
};

UnaskedDialogs unaskedDialogs;

// From now on no box or file dialog waits for the operator: the open ones are closed as without
// a button (popup menus too), boxes still to come print to standard error and take their default
// answer, and file dialogs count as cancelled.
void stopAskingTheOperator() {
    installOperatorDialogs(&unaskedDialogs);
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    // Every open modal dialog, the ones beneath the top one included: each returns from its
    // exec() once the event loops above it have returned.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog != nullptr && dialog->isVisible() && dialog->isModal()) {
            dialog->reject();
        }
    }
}

} // namespace

void CloseOnSignal::installHandlers() {
    if (handlers.active) {
        return;
    }
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        std::perror("Kelmor: no socket for the close signals");
        return;
    }
    handlers.active = true;
    handlers.readEnd = ends[0];
    signalWriteEnd = ends[1];
    signalReceived = 0;

    struct sigaction action {};
    action.sa_handler = noteCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < kSignals.size(); ++index) {
        struct sigaction& before = handlers.previous[index];
        handlers.installed[index] = false;
        if (::sigaction(kSignals[index], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) {
            continue;
        }
        handlers.installed[index] = ::sigaction(kSignals[index], &action, nullptr) == 0;
    }
}

CloseOnSignal::CloseOnSignal(QObject* parent) : QObject(parent) {
    installHandlers();
    if (!handlers.active) {
        return;
    }
    // A byte a signal wrote before is already waiting: the first events let through read it.
    notifier_ = new QSocketNotifier(handlers.readEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CloseOnSignal::readSignals);
}

CloseOnSignal::~CloseOnSignal() {
    // The notifier goes before the socket it watches.
    delete notifier_;
    if (!handlers.active) {
        return;
    }
    // After a close on a signal the program is ending: a further signal is ignored, so that it
    // cannot end the program half-way through its exit.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t index = 0; index < kSignals.size(); ++index) {
        if (handlers.installed[index]) {
            ::sigaction(kSignals[index], received() ? &ignore : &handlers.previous[index], nullptr);
        }
    }
    const int writeEnd = signalWriteEnd;
    signalWriteEnd = -1;
    ::close(writeEnd);
    ::close(handlers.readEnd);
    handlers = InstalledHandlers{};
}

bool CloseOnSignal::received() {
    return signalReceived != 0;
}

void CloseOnSignal::readSignals() {
    char bytes[16];
    while (::read(handlers.readEnd, bytes, sizeof bytes) > 0) {
    }
    if (closing_) {
        return;
    }
    closing_ = true;
    stopAskingTheOperator();
    emit closeRequested();
}

} // namespace kelmor
