// The program-wide records and flags of one run of the operator program, in one object that the
// main window owns and hands to its windows: the configuration of every card, the last accepted
// settings of every axis, the machine parameters, the window-state flags, the start-up options
// and the directories. GUI thread only; a window stores a value here only after the card
// accepted it.
//
// How code reaches it:
//   - a tool window gets the main window's Session in its ToolWindowContext and keeps the
//     reference (toolwindows/tool_window.h);
//   - the console's own routines (settings file, status frame, start-up, documents) call
//     session(), which returns the session installed by the main window;
//   - a test without a main window makes a ScopedSession, which installs a fresh one for its
//     lifetime, so no test resets records by hand.
// ResetParamTables() is the one place that returns the records to their defaults.
#pragma once

#include "card_records.h"
#include "limit_switches.h"
#include "table_activity.h"
#include "xytable_config.h"

#include <QString>

#include <array>
#include <cstdint>

namespace kelmor {

// The output word of a card after power-on or a reset.
inline constexpr std::uint16_t kOutputsAllHigh = 0xFFFF;
// The options window's start-up choices as its controls hold them; SaveStartOptions writes
// them when the program closes.
struct TStartOptionButtons {
    std::int32_t startOption = -1; // the DlgStart value of the start button checked; -1 none
    bool createNewFile = false;    // "Create A New File"
    // The controls took the loaded options (the start-up timer or the options window's
    // showing); until then they hold nothing the program may write.
    bool loaded = false;
};

class Session {
public:
    // Indexed by card number 0..15.
    std::array<TCardConfig, kCardCount> CardConfig;
    // Indexed [card 0..15][axis - 1] for axes 1..4; axisParams() takes the axis as written.
    TAxisParamRec AxisParams[kCardCount][kAxesPerCard];
    TMachineParams MachineParams;

    std::uint8_t CurrentCardNo = 0;       // the card every window addresses
    std::int32_t ActiveControlWindow = 0; // ControlWindowCode of the control window in front
    bool StatusShowsAxisPage = false;     // the status frame polls its axis page
    bool IoFormVisible = false;           // the status frame reads the digital inputs
    std::int32_t InputDlgKind = 0;        // what the input dialog asks for, 1..6
    std::int32_t CompilerSelect = 0;      // CompilerCode; also the file dialogs' filter index
    std::int32_t CompilerSelectAtStart = 0;
    std::int32_t DlgStart = 0;    // control window opened at start-up, ControlWindowCode
    std::int32_t NewDocument = 0; // non-zero: a new document at start-up
    bool TableWindowOpen = false; // the XY-table window is open: other tool windows refuse
    std::int32_t ScreenWidth = 0; // pixels; tool windows place themselves by it
    QString AppDir;               // with its trailing separator
    QString IniDir;               // with its trailing separator
    QString IniPath;              // the settings file being written
    bool LastSaveOk = false;      // the last document save succeeded
    bool SaveOptionsOnClose = false;
    TStartOptionButtons StartOptionButtons;
    // X+, X-, Y+, Y-, Z+, Z- triggered at the status frame's last poll.
    std::array<bool, kLimitFlagCount> LimitFlags{};
    // The digital outputs as the card last accepted them, from the I/O window or from a
    // command line; the card starts (and resets) with every output high.
    std::uint16_t OutputImage = kOutputsAllHigh;
    // What the XY table is doing, and the requests made while a handler of it waits; every
    // entry point of the table window and the main window's closing ask it first.
    TableActivityState TableActivity;
    // The XY table's settings, loaded from "XYTable.ini" when the XY-table window is created.
    TXYTableConfig XYTableConfig;

    // The record of axis 1..4 of a card.
    TAxisParamRec& axisParams(int card, int axis) { return AxisParams[card][axis - 1]; }
    // The configuration of the card every window addresses.
    TCardConfig& currentCardConfig() { return CardConfig[CurrentCardNo]; }
    // The record of that card's current axis, taken afresh on every call.
    TAxisParamRec& currentAxisParams() {
        return axisParams(CurrentCardNo, currentCardConfig().CurrentAxis);
    }

    // The defaults of the window-state flags, the current axes and every axis record
    // (IntrMask and PulseTime stay; the rest of the card records is not touched). Called
    // before the settings are loaded at start-up and by the base-parameter window's resets.
    void ResetParamTables();
};

// The running program's session (the main window's, or a test's ScopedSession).
Session& session();
// Makes a session the program's and returns the one it replaces (nullptr: none).
Session* installSession(Session* installed);

// Installs a session for the lifetime of this object, then the previous one again (the main
// window's own session).
class SessionInstallation {
public:
    explicit SessionInstallation(Session& installed) : previous_(installSession(&installed)) {}
    ~SessionInstallation() { installSession(previous_); }
    SessionInstallation(const SessionInstallation&) = delete;
    SessionInstallation& operator=(const SessionInstallation&) = delete;

private:
    Session* previous_;
};

// A fresh session installed for the lifetime of this object, then the previous one again.
class ScopedSession {
public:
    ScopedSession() = default;
    ScopedSession(const ScopedSession&) = delete;
    ScopedSession& operator=(const ScopedSession&) = delete;

    Session& get() { return own_; }
    Session* operator->() { return &own_; }

private:
    Session own_;
    SessionInstallation installation_{own_};
};

} // namespace kelmor
