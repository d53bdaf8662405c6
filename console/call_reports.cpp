/*
 * Turns the outcome of a card call into what the operator sees and what the document keeps. The
 * fixed-argument routines pass their values on in parameter order to ReportCallArgs, which writes
 * the call once and hands report() two texts: one with the status in front for display, one
 * without it for recording. ReportCallGet builds its own pair, because the value read belongs only
 * in the displayed text.
 */
#include "call_reports.h"

#include "main_window_services.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "text_set.h"

#include <QStringList>

#include <initializer_list>

namespace kelmor {
namespace {

// Joins the arguments with commas and no spaces, so 1 and 2.5 give name(1,2.5); an empty list
// still gives the parentheses, name().
QString writtenCall(const char* name, std::initializer_list<CallArgument> arguments) {
    QStringList written;
    for (const CallArgument& argument : arguments) {
        written << argument.written();
    }
    return QString::fromUtf8(name) + '(' + written.join(',') + ')';
}

// The four steps every report takes: status bar, error box or recorded line.
void report(TCardResult status, const QString& statusText, const QString& recordedLine) {
    MainWindowServices* services = mainWindowServices();
    // Without installed services the panel and the recording are skipped, but a failed call still
    // gets its error box.
    if (services != nullptr) {
        services->setStatusPanelText(kReportPanel, statusText);
    }
    if (status != crOk) {
        showErrorMessage(T("Command executing error ") + statusText);
        // Leaving here keeps a failed call out of the document, so only calls that returned crOk
        // are recorded.
        return;
    }
    if (services != nullptr && services->hasActiveDocument()) {
        services->appendToActiveDocument(recordedLine);
    }
}

} // namespace

CallArgument::CallArgument(std::int32_t integer) : written_(writtenInteger(integer)) {}

CallArgument::CallArgument(double real) : written_(writtenReal(real)) {}

void ReportCallArgs(TCardResult status, const char* name,
                    std::initializer_list<CallArgument> arguments) {
    const QString call = writtenCall(name, arguments);
    report(status, writtenInteger(status) + '=' + call, call);
}

void ReportCall(TCardResult status, const char* name) {
    ReportCallArgs(status, name, {});
}

void ReportCallInt(TCardResult status, const char* name, std::int32_t value) {
    ReportCallArgs(status, name, {value});
}

void ReportCallFloat(TCardResult status, const char* name, double value) {
    ReportCallArgs(status, name, {value});
}

void ReportCallFloat2(TCardResult status, const char* name, double a, double b) {
    ReportCallArgs(status, name, {a, b});
}

void ReportCallFloat3(TCardResult status, const char* name, double a, double b, double c) {
    ReportCallArgs(status, name, {a, b, c});
}

void ReportCallFloat4(TCardResult status, const char* name, double a, double b, double c,
                      double d) {
    ReportCallArgs(status, name, {a, b, c, d});
}

void ReportCallFloat5(TCardResult status, const char* name, double a, double b, double c, double d,
                      double e) {
    ReportCallArgs(status, name, {a, b, c, d, e});
}

void ReportCallFloat6(TCardResult status, const char* name, double a, double b, double c, double d,
                      double e, double f) {
    ReportCallArgs(status, name, {a, b, c, d, e, f});
}

void ReportCallIntFloat5(TCardResult status, const char* name, std::int32_t axis, double a,
                         double b, double c, double d, double e) {
    // Each list element converts on its own: axis takes the integer constructor, the others the
    // real one.
    ReportCallArgs(status, name, {axis, a, b, c, d, e});
}

void ReportCallGet(TCardResult status, const char* name, std::int32_t value) {
    const QString call = writtenCall(name, {});
    // With status 0 and value 7 the panel shows 0=name():7, while the text to record stays name().
    report(status, writtenInteger(status) + '=' + call + ':' + writtenInteger(value), call);
}

} // namespace kelmor
