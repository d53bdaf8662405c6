#include "session.h"

#include <cstdio>
#include <cstdlib>

namespace kelmor {
namespace {
Session* installedSession = nullptr;
}

Session& session() {
    if (installedSession == nullptr) {
        // A routine ran with no main window and no test session: a programming error that
        // would otherwise write records nobody reads.
        std::fputs("Kelmor: no session installed\n", stderr);
        std::abort();
    }
    return *installedSession;
}

Session* installSession(Session* installed) {
    Session* previous = installedSession;
    installedSession = installed;
    return previous;
}

void Session::ResetParamTables() {
    ActiveControlWindow = kAxisControlWindow;
    StatusShowsAxisPage = true;
    for (TCardConfig& config : CardConfig) {
        config.CurrentAxis = 1;
    }
    CurrentCardNo = 0;
    IoFormVisible = false;
    for (auto& cardAxes : AxisParams) {
        for (TAxisParamRec& axis : cardAxes) {
            TAxisParamRec defaults;
            defaults.IntrMask = axis.IntrMask;
            defaults.PulseTime = axis.PulseTime;
            axis = defaults;
        }
    }
}

} // namespace kelmor
