// The common ground of the PID assistant's parts: the jog (pid_jog.h), the test motions
// (pid_test_motions.h) and the plot with its sampling (pid_plot.h). The window (pid_form.h) makes
// the parts, lays out their areas, switches their controls together and hands the card over and
// back; a part builds its own controls into the window, connects them to its handlers, and reaches
// the rest of the window through PidPartHost, which the window implements.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelmor {

class Session;
class ToolWindowHost;

// The assistant's warning box, in the edition's text, with an OK button or the buttons given.
void showPidWarning(const char* english, unsigned buttons = 0);
// The warning of a motion that would run beyond the axis's travel limit.
inline constexpr const char* kPidTravelMessage =
    "According to the current motion parameters, S will exceed the limit";

// What a part asks of the window that owns it.
class PidPartHost {
public:
    virtual ~PidPartHost() = default;
    // The axis under test, 1..4.
    virtual int testAxis() const = 0;
    // The arrow-key hook acts: from the window's activation to its deactivation or closing,
    // and not while the display-range field is being edited.
    virtual bool keysActive() const = 0;
    virtual void setKeysActive(bool active) = 0;
    // The gain transfer; true when it reached the card and switched the axis on.
    virtual bool writeGains() = 0;
    // QX_Reset and its pause, then the card back on the configured servo cycle.
    virtual void resetCard() = 0;
    // The signals whose boxes are ticked, as the bits of a signal mask.
    virtual std::uint16_t tickedSignals() const = 0;
    // The control states, each switching controls of more than one part: the pages and the
    // continuous buttons off during a jog and back after it; idle after a test; running while
    // one runs (the sampling starts with it).
    virtual void DisableTestControls() = 0;
    virtual void EnableTestControls() = 0;
    virtual void setIdleState() = 0;
    virtual void setRunningState(bool singleTest) = 0;
    // A test runs: its stop button is enabled.
    virtual bool testRunning() const = 0;
    // The test motions' timers stop (the recorder takes the card, the sampling cannot start).
    virtual void stopTestTimers() = 0;
    // The plot tick's end: a test whose axis went into alarm or off ends with the alarm warning.
    virtual void endTestIfAxisInAlarm() = 0;
    // The plot tick stops (a test ends).
    virtual void stopSampling() = 0;
};

// Everything a part is handed when the window makes it.
struct PidPartContext {
    QWidget& window; // the PID window: the parent of the part's controls
    Session& session;
    ToolWindowHost& host;
    PidPartHost& owner;
};

class PidWindowPart : public QObject {
    Q_OBJECT
public:
    explicit PidWindowPart(const PidPartContext& context);

protected:
    QWidget& window() const { return window_; }
    Session& session() const { return session_; }
    ToolWindowHost& host() const { return host_; }
    PidPartHost& owner() const { return owner_; }
    int testAxis() const { return owner_.testAxis(); }

private:
    QWidget& window_;
    Session& session_;
    ToolWindowHost& host_;
    PidPartHost& owner_;
};

// The window's buttons take no Enter key of their own.
QPushButton* makePidButton(QWidget* parent, const char* name, const QString& caption);
QLabel* makePidLabel(QWidget* parent, const QString& text, const char* name = nullptr);
// A field, never narrower than a value of seven digits in the window's font.
QLineEdit* makePidEdit(QWidget* parent, const char* name, const char* text);

} // namespace kelmor
