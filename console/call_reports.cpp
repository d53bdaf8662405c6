#include "call_reports.h"

#include "main_window_services.h"
#include "number_entry.h"
#include "operator_dialogs.h"
#include "text_set.h"

#include <QStringList>

#include <initializer_list>

namespace kelmor {
namespace {

QString writtenCall(const char* name, const QStringList& arguments) {
    return QString::fromUtf8(name) + '(' + arguments.join(',') + ')';
}

QStringList writtenReals(std::initializer_list<double> values) {
    QStringList written;
    for (double value : values) {
        written << writtenReal(value);
    }
    return written;
}

// The four steps every report takes: status bar, error box or recorded line.
void report(TCardResult status, const QString& statusText, const QString& recordedLine) {
    MainWindowServices* services = mainWindowServices();
    if (services != nullptr) {
        services->setStatusPanelText(kReportPanel, statusText);
    }
    if (status != crOk) {
        showErrorMessage(T("Command executing error ") + statusText);
        return;
    }
    if (services != nullptr && services->hasActiveDocument()) {
        services->appendToActiveDocument(recordedLine);
    }
}

void reportCall(TCardResult status, const char* name, const QStringList& arguments) {
    const QString call = writtenCall(name, arguments);
    report(status, writtenInteger(status) + '=' + call, call);
}

} // namespace

void ReportCall(TCardResult status, const char* name) {
    reportCall(status, name, {});
}

void ReportCallInt(TCardResult status, const char* name, std::int32_t value) {
    reportCall(status, name, {writtenInteger(value)});
}

void ReportCallFloat(TCardResult status, const char* name, double value) {
    reportCall(status, name, writtenReals({value}));
}

void ReportCallFloat2(TCardResult status, const char* name, double a, double b) {
    reportCall(status, name, writtenReals({a, b}));
}

void ReportCallFloat3(TCardResult status, const char* name, double a, double b, double c) {
    reportCall(status, name, writtenReals({a, b, c}));
}

void ReportCallFloat4(TCardResult status, const char* name, double a, double b, double c,
                      double d) {
    reportCall(status, name, writtenReals({a, b, c, d}));
}

void ReportCallFloat5(TCardResult status, const char* name, double a, double b, double c, double d,
                      double e) {
    reportCall(status, name, writtenReals({a, b, c, d, e}));
}

void ReportCallFloat6(TCardResult status, const char* name, double a, double b, double c, double d,
                      double e, double f) {
    reportCall(status, name, writtenReals({a, b, c, d, e, f}));
}

void ReportCallIntFloat5(TCardResult status, const char* name, std::int32_t axis, double a,
                         double b, double c, double d, double e) {
    reportCall(status, name, QStringList{writtenInteger(axis)} + writtenReals({a, b, c, d, e}));
}

void ReportCallGet(TCardResult status, const char* name, std::int32_t value) {
    const QString call = writtenCall(name, {});
    report(status, writtenInteger(status) + '=' + call + ':' + writtenInteger(value), call);
}

} // namespace kelmor
