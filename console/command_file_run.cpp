/*
 * Carries the Run command from the choice of interpreter to the last executed line. run() either
 * hands over to the G-code action or makes sure there is a document and passes its lines to
 * runLines(), which sends them one at a time through runLine() to ExecCmdLine. A failure becomes
 * an error box inside runLine() and comes back as false, which ends the loop. Window feedback goes
 * through services(), so the loop needs no null checks.
 */
#include "command_file_run.h"

#include "call_reports.h"
#include "exec_cmd_line.h"
#include "main_window_services.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "session.h"
#include "text_format.h"
#include "text_set.h"

namespace kelmor {
namespace {

constexpr int kFullGauge = 100;

// Shown after a complete run in both editions.
const char* const kRunEndedText = "已经停止执行";

// The main window's services, or a stand-in that goes nowhere before the window exists.
class NoServices final : public MainWindowServices {
public:
    void setStatusPanelText(int, const QString&) override {}
    void setProgress(int) override {}
    bool hasActiveDocument() const override { return false; }
    void appendToActiveDocument(const QString&) override {}
    void setMainWindowEnabled(bool) override {}
};

MainWindowServices& services() {
    static NoServices none;
    MainWindowServices* installed = mainWindowServices();
    return installed != nullptr ? *installed : none;
}

// Interprets one line; on failure shows the line's error box and returns false.
bool runLine(int number, const QString& line) {
    try {
        // Starts at 0, so a line for which the interpreter leaves the status untouched counts as
        // successful.
        std::int32_t status = 0;
        ExecCmdLine(line.toStdString(), status);
        if (status == 0) {
            return true;
        }
        showErrorMessage(fillPlaceholders(T("Line %d Command executing error:%d=%s"),
                                          {writtenInteger(number), writtenInteger(status), line}));
    } catch (const CommandConversionError&) {
        showErrorMessage(fillPlaceholders(T("Data type error in line %d, program stopped: %s"),
                                          {writtenInteger(number), line}));
    } catch (const CommandRangeError&) {
        showErrorMessage(fillPlaceholders(T("Line %d Command error. No such command"),
                                          {writtenInteger(number)}));
    } catch (const std::exception& failure) {
        // Anything else (memory, the card library) still ends the run at this line.
        showErrorMessage(fillPlaceholders(
            T("Line %d: %s"), {writtenInteger(number), QString::fromUtf8(failure.what())}));
    }
    return false;
}

} // namespace

CommandFileRun::CommandFileRun(MainWindowActions actions) : actions_(std::move(actions)) {}

RunOutcome CommandFileRun::run() {
    if (session().CompilerSelect == kGCodeCompiler) {
        // An unset action is skipped; the outcome is NotStarted either way, because no line runs
        // through this interpreter.
        if (actions_.startGCodeRun) {
            actions_.startGCodeRun();
        }
        return RunOutcome::NotStarted;
    }
    // The open dialog is asked for only when no document is active; an unset action counts as a
    // cancelled dialog.
    if (!services().hasActiveDocument() &&
        !(actions_.openDocumentForRun && actions_.openDocumentForRun())) {
        return RunOutcome::NotStarted;
    }
    return runLines(actions_.activeDocumentLines ? actions_.activeDocumentLines() : QStringList());
}

RunOutcome CommandFileRun::runLines(const QStringList& lines) {
    MainWindowServices& window = services();
    window.setMainWindowEnabled(false);
    const qsizetype count = lines.size();
    for (qsizetype index = 0; index < count; ++index) {
        // Counted from 1 for the messages and the gauge: with three lines the gauge shows 33, 66
        // and 100.
        const int number = static_cast<int>(index + 1);
        // Whole-number arithmetic, so that the last line shows exactly 100.
        window.setProgress(static_cast<int>(number * kFullGauge / count));
        window.setStatusPanelText(
            kReportPanel, fillPlaceholders(T("   Now running line%d"), {writtenInteger(number)}));
        // runLine() has already shown the error box by the time it returns false, so the main
        // window is enabled again only after that.
        if (!runLine(number, lines[index])) {
            window.setStatusPanelText(kReportPanel, T("Program stopped"));
            window.setProgress(0);
            window.setMainWindowEnabled(true);
            return RunOutcome::Stopped;
        }
    }
    // An empty list skips the loop and arrives here too, so it counts as Finished and gets the
    // closing message.
    window.setStatusPanelText(kReportPanel, QString::fromUtf8(kRunEndedText));
    window.setProgress(0);
    window.setMainWindowEnabled(true);
    showPlainMessage(T("Program running finished"));
    return RunOutcome::Finished;
}

} // namespace kelmor
