/*
 * Moves the start-up settings between the INI file and the installed session. LoadCmdIni fixes the
 * directory, takes one snapshot of the file and lets a SettingsReader hand typed values, or
 * defaults, to the card and machine loaders. SaveStartOptions goes the other way for three options
 * only. It builds its path from the directory that LoadCmdIni stored in the session, so loading
 * has to come first. Warnings go through the installed operator dialogs.
 */
#include "qxcmd_settings.h"

#include "command_numbers.h"
#include "operator_dialogs.h"
#include "session.h"
#include "text_format.h"
#include "text_set.h"

#include "platform/ini_file.h"
#include "platform/message_hooks.h"
#include "platform/program_directory.h"

#include <QApplication>
#include <QDir>

#include <string>

namespace kelmor {
namespace {

constexpr const char* kSettingsFileName = "QXCmd.ini";
constexpr const char* kStartSection = "START OPTION";
constexpr const char* kMachineSection = "User Machine Parameters";
// Indexed by axis - 1, so axis 3 reads "Axis3IntrMask".
constexpr const char* kAxisIntrMaskKeys[kAxesPerCard] = {"Axis1IntrMask", "Axis2IntrMask",
                                                         "Axis3IntrMask", "Axis4IntrMask"};
// Keeps the low eight bits of a setting stored in a byte: 257 becomes 1 and -1 becomes 255.
constexpr std::int32_t kLowByteMask = 0xFF;

// Integers in the interpreter's forms, reals in its real form; the default otherwise.
class SettingsReader {
public:
    // The reader owns its copy of the document, so later changes to the file do not reach values
    // still to be read.
    explicit SettingsReader(qxplatform::IniDocument document) : document_(std::move(document)) {}

    // A missing key and a text that does not convert both end as an empty optional, so the caller
    // gets the fallback in either case and is not told which it was.
    std::int32_t integer(const std::string& section, const char* key, std::int32_t fallback) const {
        const auto text = document_.value(section, key);
        const auto value = text ? convertCommandInteger(*text) : std::nullopt;
        return value.value_or(fallback);
    }
    double real(const std::string& section, const char* key, double fallback) const {
        const auto text = document_.value(section, key);
        const auto value = text ? convertCommandReal(*text) : std::nullopt;
        return value.value_or(fallback);
    }

private:
    qxplatform::IniDocument document_;
};

// The trailing separator is part of the result because the settings file name is appended to it
// directly.
QString programDirectoryWithSeparator() {
    return QDir::toNativeSeparators(QString::fromStdString(qxplatform::programDirectory())) +
           QDir::separator();
}

void warnInvalidCardType() {
    operatorDialogs().messageBox(T("The cardtype setting in QXCmd.ini is invalid, now the "
                                   "cardtype is set to default value QX820-RA"),
                                 QApplication::applicationDisplayName(),
                                 qxplatform::kMbOk | qxplatform::kMbIconWarning);
}

// Relies on the type codes being consecutive from 1 to 4; a new code outside that range would be
// refused here.
bool isKnownCardType(std::uint8_t type) {
    return type >= kCardTypeRA && type <= kCardTypeRD;
}

// Fills one card's record from its section, "CARD0" to "CARD15". CurrentAxis is not a setting and
// is left alone, as ResetParamTables sets it.
void loadCardSection(const SettingsReader& settings, int card) {
    const std::string section = "CARD" + std::to_string(card);
    TCardConfig& config = session().CardConfig[card];
    config.LimitSense =
        static_cast<std::uint8_t>(settings.integer(section, "LimitSense", 0) & kLowByteMask);
    config.EncoderSense =
        static_cast<std::uint8_t>(settings.integer(section, "EncoderSense", 0) & kLowByteMask);
    config.IntrTime = settings.integer(section, "IntrTime", 1000);
    config.SampleTime = settings.real(section, "SampleTime", 162.0);
    // The value is cut to its low byte before it is checked. A setting of 5 stays 5, brings the
    // warning and becomes type 1; a setting of 260 becomes 4 and is accepted.
    config.CardType = static_cast<std::uint8_t>(settings.integer(section, "CardType", kCardTypeRA) &
                                                kLowByteMask);
    if (!isKnownCardType(config.CardType)) {
        // The box is shown before the default is stored, so loading waits here until the operator
        // answers.
        warnInvalidCardType();
        config.CardType = kCardTypeRA;
    }
    config.Address = settings.integer(section, "Address", 768);
    config.Irq = settings.integer(section, "Irq", 0);
    for (int axis = 1; axis <= kAxesPerCard; ++axis) {
        session().axisParams(card, axis).IntrMask =
            settings.integer(section, kAxisIntrMaskKeys[axis - 1], 0);
    }
    // These two are not read from the file; each load puts them back to fixed values.
    config.TimerIntr = 0;
    config.CrdAutoStop = 1;
}

// Each key falls back on its own, so a file with only some of them gives a mix of stored values
// and defaults.
void loadMachineParameters(const SettingsReader& settings) {
    const std::string section = kMachineSection;
    TMachineParams& machine = session().MachineParams;
    machine.K1 = settings.real(section, "K1", 100.0);
    machine.K2 = settings.real(section, "K2", 100.0);
    machine.K3 = settings.real(section, "K3", 100.0);
    machine.K4 = settings.real(section, "K4", 100.0);
    machine.VelocityLimit1 = settings.real(section, "VelocityLimit1", 100.0);
    machine.VelocityLimit2 = settings.real(section, "VelocityLimit2", 100.0);
    machine.VelocityLimit3 = settings.real(section, "VelocityLimit3", 100.0);
    machine.VelocityLimit4 = settings.real(section, "VelocityLimit4", 100.0);
    machine.AccelerationLimit1 = settings.real(section, "AccelerationLimit1", 2000.0);
    machine.AccelerationLimit2 = settings.real(section, "AccelerationLimit2", 2000.0);
    machine.AccelerationLimit3 = settings.real(section, "AccelerationLimit3", 2000.0);
    machine.AccelerationLimit4 = settings.real(section, "AccelerationLimit4", 2000.0);
    machine.TravelLimit1 = settings.real(section, "TravelLimit1", 200.0);
    machine.TravelLimit2 = settings.real(section, "TravelLimit2", 200.0);
    machine.TravelLimit3 = settings.real(section, "TravelLimit3", 200.0);
    machine.TravelLimit4 = settings.real(section, "TravelLimit4", 200.0);
    machine.ManualVel = settings.real(section, "ManualVel", 20.0);
    machine.ManualAcc = settings.real(section, "ManualAcc", 200.0);
    machine.PIDTuningTestCycleTimeLimit =
        settings.real(section, "PIDTuningTestCycleTimeLimit", 5.0);
    machine.PIDTuningTestCycleTimeMin = settings.real(section, "PIDTuningTestCycleTimeMin", 0.02);
    // Any integer except 0 means the axis is in use; a missing or unreadable key counts as 1, so
    // axes are in use unless the file says otherwise.
    machine.AxisInUse1 = settings.integer(section, "AxisInUse1", 1) != 0;
    machine.AxisInUse2 = settings.integer(section, "AxisInUse2", 1) != 0;
    machine.AxisInUse3 = settings.integer(section, "AxisInUse3", 1) != 0;
    machine.AxisInUse4 = settings.integer(section, "AxisInUse4", 1) != 0;
}

// Reads IniDir from the session, so the result is right only once LoadCmdIni has set that
// directory.
std::string settingsFilePath() {
    return (session().IniDir + kSettingsFileName).toStdString();
}

} // namespace

// Needs an installed session, since session() ends the program without one.
void ResetParamTables() {
    session().ResetParamTables();
}

void LoadCmdIni() {
    // Has to come before the file is opened, because settingsFilePath() builds the path from it.
    session().IniDir = programDirectoryWithSeparator();
    // One snapshot of the file, so that every key is read from the same contents.
    const SettingsReader settings(qxplatform::IniFile(settingsFilePath()).load());
    session().DlgStart = settings.integer(kStartSection, "DlgStart", kNoControlWindow);
    session().NewDocument = settings.integer(kStartSection, "NewDocument", 0);
    session().CompilerSelect =
        settings.integer(kStartSection, "Compiler select", kCommandFileCompiler);
    // Keeps the choice as loaded, apart from CompilerSelect, whose value at the time of saving is
    // what SaveStartOptions writes.
    session().CompilerSelectAtStart = session().CompilerSelect;
    // Every card is loaded, whichever is current, so several cards with an invalid type bring one
    // box each.
    for (int card = 0; card < kCardCount; ++card) {
        loadCardSection(settings, card);
    }
    loadMachineParameters(settings);
}

// Only warns: it changes no setting and returns nothing, so start-up goes on whatever the operator
// answers.
void WarnWhenSettingsDirectoryUnwritable() {
    if (qxplatform::programDirectoryWritable()) {
        return;
    }
    operatorDialogs().messageBox(
        fillPlaceholders(T("The settings folder %s cannot be written: Kelmor saves no settings "
                           "there. Set KELMOR_HOME to a folder it can write, for example "
                           "~/.config/kelmor, and start Kelmor again."),
                         {QString::fromStdString(qxplatform::programDirectory())}),
        QApplication::applicationDisplayName(), qxplatform::kMbOk | qxplatform::kMbIconWarning);
}

// The compiler choice is not an argument but is taken from the session, so it has to be up to date
// there before the call. NewDocument and IniPath in the session change even when the write fails,
// whereas the session's DlgStart keeps its loaded value and startOption goes to the file only.
bool SaveStartOptions(std::int32_t startOption, bool createNewFile) {
    session().NewDocument = createNewFile ? 1 : 0;
    session().IniPath = session().IniDir + kSettingsFileName;
    // The three options in one replacement of the file: a failure (a read-only file
    // included) leaves the file as it was, never some options new and some old.
    const bool written =
        qxplatform::IniFile(session().IniPath.toStdString())
            .writeValues({
                qxplatform::IniValue::integer(kStartSection, "DlgStart", startOption),
                qxplatform::IniValue::integer(kStartSection, "NewDocument", session().NewDocument),
                qxplatform::IniValue::integer(kStartSection, "Compiler select",
                                              session().CompilerSelect),
            });
    if (!written) {
        showErrorMessage(
            fillPlaceholders(T("Cannot write the start-up options to %s"), {session().IniPath}));
    }
    return written;
}

} // namespace kelmor
