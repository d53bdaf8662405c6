#include "session.h"

#include "exec_cmd_line.h"

#include <cstdio>
#include <cstdlib>

namespace kelmor {
namespace {
Session* installedSession = nullptr;

// Outputs that a command file (or a recorded line) set are what the card outputs now: the
// I/O window's next click changes one bit of them rather than sending its older word. A reset
// of the card sets every output high again.
void followAcceptedCommand(const CommandEntry& row, const CommandValues& values) {
    if (installedSession == nullptr) {
        return;
    }
    if (row.name == "QX_ExOpt") {
        installedSession->OutputImage = static_cast<std::uint16_t>(values[0].integer);
    } else if (row.name == "QX_Reset" || row.name == "QX_HardRst") {
        installedSession->OutputImage = kOutputsAllHigh;
    } else if (row.name == "QX_SwitchtoCardNo") {
        // The windows address the program's current card: a replayed switch moves it too.
        installedSession->CurrentCardNo = static_cast<std::uint8_t>(values[0].integer);
    }
}
} // namespace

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
    setAcceptedCommandHook(installed != nullptr ? &followAcceptedCommand : nullptr);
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
    // The reload follows a reset of the card, which sets every output high again.
    OutputImage = kOutputsAllHigh;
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
