/*
 * Moves the XY table's settings between "XYTable.ini" and the session's configuration record.
 * Loading takes one parsed snapshot of the file and turns absent or unreadable values into the
 * record's defaults; saving builds a list of values and hands it over in a single write. A starter
 * file from the program's resources supplies the sections that a new or partial file lacks. The
 * last function reads the file itself, not the loaded record, because the defaults would hide
 * which keys are missing.
 */
#include "xytable_config.h"

#include "operator_dialogs.h"
#include "session.h"
#include "text_set.h"
#include "xytable_scales.h"

#include "table_axis_map.h"

#include "platform/ini_file.h"
#include "platform/message_hooks.h"
#include "platform/number_format.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <string_view>

// The starter settings are compiled into the program's static library, whose resource
// initialiser the linker drops unless something calls it; it must stand outside any namespace.
static void registerStarterSettings() {
    Q_INIT_RESOURCE(settings);
}

namespace kelmor {

namespace {

namespace keys = xytable_ini;

const char* const kStarterResource = ":/settings/XYTable.ini";

// The file's value rules: an integer key that is not a whole number, or a real key that is
// not a number, reads as the default.
class TableSettingsReader {
public:
    // The reader takes the document by value and holds it, so later changes to the file or to the
    // caller's document do not reach it.
    explicit TableSettingsReader(qxplatform::IniDocument document)
        : document_(std::move(document)) {}

    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const {
        const auto text = document_.value(section, key);
        // Two failures end in the fallback: no such key gives an empty text, and a text that does
        // not convert gives an empty number.
        return text ? qxplatform::parseInteger(*text).value_or(fallback) : fallback;
    }
    double real(std::string_view section, std::string_view key, double fallback) const {
        const auto text = document_.value(section, key);
        return text ? qxplatform::parseReal(*text).value_or(fallback) : fallback;
    }
    // An 8-bit or 16-bit field keeps the low bits of what the file holds.
    template <typename Narrow>
    Narrow narrow(std::string_view section, std::string_view key, Narrow fallback) const {
        // The cast wraps and does not clamp: in a 16-bit field 65537 becomes 1 and -1 becomes
        // 65535. The fallback takes the same way and comes back unchanged, since it fits the
        // field.
        return static_cast<Narrow>(readInteger(section, key, fallback));
    }

private:
    qxplatform::IniDocument document_;
};

bool isKnownCardType(std::int32_t type) {
    // Relies on the card type constants being consecutive, from 1 for RA to 4 for RD.
    return type >= kCardTypeRA && type <= kCardTypeRD;
}

void warnInvalidCardType() {
    operatorDialogs().messageBox(T("The cardtype setting in XYTable.ini is invalid, now the "
                                   "cardtype is set to default value QX820-RA"),
                                 QApplication::applicationDisplayName(),
                                 qxplatform::kMbOk | qxplatform::kMbIconWarning);
}

// Fills the record of one card axis, 1 to 4, from that axis's own section. The gains and
// feed-forwards go through the integer rule although the editor writes them in real form: a Kp of
// "12.5" is not a whole number and reads as the default 20.
void loadAxis(const TableSettingsReader& settings, int cardAxis, TXYTableAxisRec& axis) {
    const TXYTableAxisRec defaults;
    const std::string section = keys::axisSection(cardAxis);
    axis.Kp = settings.narrow(section, keys::kKp, defaults.Kp);
    axis.Ki = settings.narrow(section, keys::kKi, defaults.Ki);
    axis.Kd = settings.narrow(section, keys::kKd, defaults.Kd);
    axis.ILmt = settings.readInteger(section, keys::kIntegralLimit, defaults.ILmt);
    axis.Kvff = settings.narrow(section, keys::kSpeedFeedforward, defaults.Kvff);
    axis.Kaff = settings.narrow(section, keys::kAccelerationFeedforward, defaults.Kaff);
    axis.MtrLmt = settings.readInteger(section, keys::kMotorLimit, defaults.MtrLmt);
    axis.MtrBias = settings.readInteger(section, keys::kMotorBias, defaults.MtrBias);
    axis.PosErr = settings.readInteger(section, keys::kPositionErrorLimit, defaults.PosErr);
    axis.AccLmt = settings.real(section, keys::kAccelerationLimit, defaults.AccLmt);
    axis.Equivalent = settings.real(section, keys::kEquivalent, defaults.Equivalent);
}

} // namespace

QString xyTableIniPath(const Session& session) {
    // The directory and the file name are joined without a separator, so IniDir has to end with
    // one. The name is a view, hence the explicit length.
    return session.IniDir + QString::fromUtf8(keys::kFileName.data(),
                                              static_cast<qsizetype>(keys::kFileName.size()));
}

// Overwrites the fields from the file one by one; nothing of the former configuration serves as a
// fallback, as the defaults come from a fresh record. The card type is read early but stored last,
// so the other settings are already in place while the warning is shown.
void LoadXYTableConfig(Session& session) {
    const TXYTableConfig defaults;
    // One snapshot of the file, so that every key comes from the same contents.
    const TableSettingsReader settings(
        qxplatform::IniFile(xyTableIniPath(session).toStdString()).load());
    TXYTableConfig& config = session.XYTableConfig;

    config.LimitSense = settings.narrow(keys::kInitial, keys::kLimitSense, defaults.LimitSense);
    config.EncoderSense =
        settings.narrow(keys::kInitial, keys::kEncoderSense, defaults.EncoderSense);
    // The whole value is tested: 257 is no card type, whatever its low byte says.
    const std::int32_t cardType =
        settings.readInteger(keys::kInitial, keys::kCardType, kCardTypeRA);
    config.Address = settings.readInteger(keys::kInitial, keys::kAddress, defaults.Address);
    config.Irq = settings.readInteger(keys::kInitial, keys::kIrq, defaults.Irq);
    config.RapidSpeed =
        settings.real(keys::kDefaultParameters, keys::kRapidSpeed, defaults.RapidSpeed);
    config.CutSpeed = settings.real(keys::kDefaultParameters, keys::kCutSpeed, defaults.CutSpeed);
    config.ServoCycle =
        settings.real(keys::kDefaultParameters, keys::kServoCycle, defaults.ServoCycle);
    // Pointers to the four coefficients in card axis order, so that the loop can fill them by
    // index.
    double* const maps[kXYTableAxisCount] = {&config.MapA, &config.MapB, &config.MapC,
                                             &config.MapD};
    // Takes the diagonal: card axis 2, for instance, reads kMapKeys[1] from its own section into
    // MapB. MapA's default serves for the four of them, as their defaults are equal.
    for (int cardAxis = 1; cardAxis <= kXYTableAxisCount; ++cardAxis) {
        *maps[cardAxis - 1] = settings.real(xytable_ini::axisSection(cardAxis),
                                            keys::kMapKeys[cardAxis - 1], defaults.MapA);
    }
    const std::int32_t tableAxes =
        settings.readInteger(keys::kXYZorXY, keys::kTableAxes, defaults.TableAxes);
    // A value such as 5 becomes 2, so code that uses TableAxes meets no other number than 2 or 3.
    config.TableAxes = tableAxes == kThreeTableAxes ? kThreeTableAxes : kTwoTableAxes;
    config.TableCardAxes = keys::tableCardAxes(settings);
    for (int cardAxis = 1; cardAxis <= kXYTableAxisCount; ++cardAxis) {
        loadAxis(settings, cardAxis, config.axis(cardAxis));
    }

    if (isKnownCardType(cardType)) {
        // The range test has left 1 to 4, so the narrowing to eight bits loses nothing.
        config.CardType = static_cast<std::uint8_t>(cardType);
    } else {
        warnInvalidCardType();
        config.CardType = kCardTypeRA;
    }
}

// Builds the list in memory and touches no file. A field added to the record is not saved until it
// gets an entry here, with the form, integer or real, in which its readers expect it.
std::vector<qxplatform::IniValue> editorIniValues(const TXYTableConfig& config) {
    using qxplatform::IniValue;
    std::vector<IniValue> values = {
        IniValue::integer(keys::kInitial, keys::kLimitSense, config.LimitSense),
        IniValue::integer(keys::kInitial, keys::kEncoderSense, config.EncoderSense),
        IniValue::real(keys::kDefaultParameters, keys::kServoCycle, config.ServoCycle),
        IniValue::integer(keys::kInitial, keys::kCardType, config.CardType),
        IniValue::integer(keys::kInitial, keys::kAddress, config.Address),
        IniValue::integer(keys::kInitial, keys::kIrq, config.Irq),
    };
    const double maps[kXYTableAxisCount] = {config.MapA, config.MapB, config.MapC, config.MapD};
    for (int cardAxis = 1; cardAxis <= kXYTableAxisCount; ++cardAxis) {
        values.push_back(IniValue::real(keys::axisSection(cardAxis), keys::kMapKeys[cardAxis - 1],
                                        maps[cardAxis - 1]));
    }
    // A second loop over the same axes, because the four coefficients come before the first gain
    // in the editor's order.
    for (int cardAxis = 1; cardAxis <= kXYTableAxisCount; ++cardAxis) {
        const std::string section = keys::axisSection(cardAxis);
        const TXYTableAxisRec& axis = config.axis(cardAxis);
        // The library reads the gains and feed-forwards as reals.
        values.push_back(IniValue::real(section, keys::kKp, axis.Kp));
        values.push_back(IniValue::real(section, keys::kKi, axis.Ki));
        values.push_back(IniValue::real(section, keys::kKd, axis.Kd));
        values.push_back(IniValue::integer(section, keys::kIntegralLimit, axis.ILmt));
        values.push_back(IniValue::real(section, keys::kSpeedFeedforward, axis.Kvff));
        values.push_back(IniValue::real(section, keys::kAccelerationFeedforward, axis.Kaff));
        values.push_back(IniValue::integer(section, keys::kMotorLimit, axis.MtrLmt));
        values.push_back(IniValue::integer(section, keys::kMotorBias, axis.MtrBias));
        values.push_back(IniValue::integer(section, keys::kPositionErrorLimit, axis.PosErr));
        values.push_back(IniValue::real(section, keys::kAccelerationLimit, axis.AccLmt));
    }
    return values;
}

bool CreateStarterXYTableIni(const Session& session) {
    // Has to come before the resource is opened: without the registration the path may not be
    // found and the function would return false.
    registerStarterSettings();
    QFile starter(kStarterResource);
    if (!starter.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = starter.readAll();
    // A view into bytes, which therefore has to stay alive and unchanged as long as text is used.
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::string path = xyTableIniPath(session).toStdString();
    // With no file there is nothing to merge, so the starter's bytes are written as they are, with
    // whatever comments and layout they have.
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        return qxplatform::writeFileAtomically(path, text);
    }
    qxplatform::IniFile file(path);
    qxplatform::IniDocument document = file.load();
    if (document.hasSection(keys::kMapAxes)) {
        return true; // a table of the operator's own
    }
    // A file without the table's map gets the starter's sections it lacks, whole; the
    // sections it has stay as they are, also where they lack keys.
    const qxplatform::IniDocument starterTable = qxplatform::IniDocument::parse(text);
    bool added = false;
    // Merges by section, not by key. If the file has one of the starter's sections with a single
    // key in it, that section gains nothing, while a section it lacks arrives with the starter's
    // keys and values.
    for (const std::string& section : starterTable.sectionNames()) {
        if (document.hasSection(section)) {
            continue;
        }
        for (const std::string& key : starterTable.keyNames(section)) {
            document.setValue(section, key, starterTable.value(section, key).value_or(""));
        }
        added = true;
    }
    // When nothing was added the file is not rewritten and the result is true; otherwise the
    // result is that of the store.
    return !added || file.store(document);
}

void LoadXYTableMap(Session& session) {
    const TableSettingsReader settings(
        qxplatform::IniFile(xyTableIniPath(session).toStdString()).load());
    // Replaces this one field and leaves the rest of the loaded configuration alone, including
    // values that the parameter editor has changed since.
    session.XYTableConfig.TableCardAxes = keys::tableCardAxes(settings);
}

// Writes the configuration passed in, which need not be the session's own; the session supplies
// just the path.
bool WriteXYTableIni(const Session& session, const TXYTableConfig& config) {
    return qxplatform::IniFile(xyTableIniPath(session).toStdString())
        .writeValues(editorIniValues(config));
}

std::optional<std::string> xyTableScalesDisagreement(const Session& session) {
    const qxplatform::IniDocument document =
        qxplatform::IniFile(xyTableIniPath(session).toStdString()).load();
    const auto tableAxes =
        qxplatform::parseInteger(document.value(keys::kXYZorXY, keys::kTableAxes).value_or(""));
    // An empty optional compares unequal to 3, so a missing or unreadable key counts as two axes,
    // as it does in LoadXYTableConfig.
    const std::size_t carried = tableAxes == kThreeTableAxes ? 3 : 2;
    // The reader gets a copy, since the document is still needed for the raw texts below.
    const auto cardAxes = keys::tableCardAxes(TableSettingsReader(document));
    for (std::size_t k = 0; k < carried; ++k) {
        const int cardAxis = cardAxes[k];
        // A card axis outside 1 to 4 has no section to compare, so the table axis is passed over.
        if (cardAxis < 1 || cardAxis > kXYTableAxisCount) {
            continue;
        }
        const std::string section = keys::axisSection(cardAxis);
        const auto equivalent = document.value(section, keys::kEquivalent);
        // The section follows the card axis but the key follows the table axis. With Y on card
        // axis 3, k is 1 and the key kMapKeys[1] is looked up in the section of axis 3, not on the
        // diagonal that LoadXYTableConfig reads.
        const auto coefficient = document.value(section, keys::kMapKeys[k]);
        // The parses merely test that both texts are numbers; a value of 0 passes, since the
        // optional's presence counts and not its value. The comparison gets the texts themselves,
        // and the first pair that disagrees ends the search.
        if (equivalent && coefficient && qxplatform::parseReal(*equivalent) &&
            qxplatform::parseReal(*coefficient) && !keys::scalesAgree(*equivalent, *coefficient)) {
            return keys::scalesDisagreeText(section, keys::kMapKeys[k]);
        }
    }
    return std::nullopt;
}

} // namespace kelmor
