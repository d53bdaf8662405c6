// Reports of the card calls that the tool windows make: the status and the call as written go
// to the status bar's panel 1; a failed call shows an error box; a successful one is appended
// to the active document as a command line that the interpreter can run again.
#pragma once

#include "qx820.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

namespace kelmor {

// The status-bar panel of call reports and run progress.
constexpr int kReportPanel = 1;

// One argument of a reported call: an integer, written "%d", or a real, written in the general
// form with at most 15 significant digits. Narrower integers and floats convert; a type that
// could be either (unsigned 32-bit, 64-bit) must be converted by the caller.
class CallArgument {
public:
    CallArgument(std::int32_t integer); // NOLINT: implicit, so argument lists read as calls
    CallArgument(double real);          // NOLINT
    const QString& written() const { return written_; }

private:
    QString written_;
};

// status=name(a,b,...)     recorded: name(a,b,...) — the arguments in the order the card
// function takes them. Every report routine below is this one with a fixed argument list.
void ReportCallArgs(TCardResult status, const char* name,
                    std::initializer_list<CallArgument> arguments);

// status=name()            recorded: name()
void ReportCall(TCardResult status, const char* name);
// status=name(i)           recorded: name(i)
void ReportCallInt(TCardResult status, const char* name, std::int32_t value);
// status=name(r)           recorded: name(r)
void ReportCallFloat(TCardResult status, const char* name, double value);
void ReportCallFloat2(TCardResult status, const char* name, double a, double b);
void ReportCallFloat3(TCardResult status, const char* name, double a, double b, double c);
void ReportCallFloat4(TCardResult status, const char* name, double a, double b, double c, double d);
void ReportCallFloat5(TCardResult status, const char* name, double a, double b, double c, double d,
                      double e);
void ReportCallFloat6(TCardResult status, const char* name, double a, double b, double c, double d,
                      double e, double f);
// status=name(i,r,r,r,r,r) — the axis-map call.
void ReportCallIntFloat5(TCardResult status, const char* name, std::int32_t axis, double a,
                         double b, double c, double d, double e);
// status=name():value      recorded: name()
void ReportCallGet(TCardResult status, const char* name, std::int32_t value);

} // namespace kelmor
