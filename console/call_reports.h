// Reports of the card calls that the tool windows make: the status and the call as written go
// to the status bar's panel 1; a failed call shows an error box; a successful one is appended
// to the active document as a command line that the interpreter can run again.
#pragma once

#include "qx820.h"

#include <cstdint>

namespace kelmor {

// The status-bar panel of call reports and run progress.
constexpr int kReportPanel = 1;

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
