/*
 * Ties the parameter editor's edits to members of TXYTableConfig through a table of rows, each
 * holding the edit's name and check, a card axis, and functions that show, store and, where set,
 * copy the value into card records. Showing, converting and copying are loops over that table
 * followed by a short second one for the address and interrupt edits, so a new field needs only a
 * row here and an edit of the same name in the window. The tables are shared and not changed once
 * built. The card type has no row: the copy handles it separately, and the window sets it from its
 * combo box.
 */
#include "ini_form_fields.h"

#include "number_entry.h"

#include <QLineEdit>
#include <QWidget>

#include <array>
#include <vector>

namespace kelmor {
namespace {

constexpr std::int32_t kWordMax = 32767;
constexpr std::int32_t kSenseMax = 255;
constexpr double kAccLmtMax = 16384.0;
constexpr double kPulsesPerMmMin = 0.1;
constexpr double kPulsesPerMmMax = 9999999.0;
// The servo cycle in whole microseconds: the library reads "Servo Cycle" as an integer, so a
// fraction would reach the card and the library as two different cycles.
constexpr std::int32_t kServoCycleMin = 48;
constexpr std::int32_t kServoCycleMax = 1966;

using Names = std::array<const char*, kXYTableAxisCount>;

// ---- how a field reaches its member ----

template <auto Member> QString shownAxisInteger(const TXYTableConfig& config, int cardAxis) {
    // Member is a template argument, so each instantiation is a plain function whose address fits
    // in a table row without any captured state.
    return writtenInteger(config.axis(cardAxis).*Member);
}
// The cast needs the member's own type, and decltype of a .* expression gives a reference, hence
// remove_reference. The row's range is checked before this runs, so the bounds given in
// buildFields must also fit the member's type.
template <auto Member>
void storeAxisInteger(TXYTableConfig& config, int cardAxis, const FieldValue& value) {
    using Stored = std::remove_reference_t<decltype(config.axis(cardAxis).*Member)>;
    config.axis(cardAxis).*Member = static_cast<Stored>(value.integer);
}
template <auto Member> QString shownAxisReal(const TXYTableConfig& config, int cardAxis) {
    return writtenReal(config.axis(cardAxis).*Member);
}
template <auto Member>
void storeAxisReal(TXYTableConfig& config, int cardAxis, const FieldValue& value) {
    config.axis(cardAxis).*Member = value.real;
}
// Card-wide counterpart of the axis functions: the unnamed int keeps the signature the same, so
// one loop can call both kinds. Rows using it pass 0 as their axis.
template <auto Member> QString shownCardInteger(const TXYTableConfig& config, int) {
    return writtenInteger(config.*Member);
}
template <auto Member> void storeCardInteger(TXYTableConfig& config, int, const FieldValue& value) {
    using Stored = std::remove_reference_t<decltype(config.*Member)>;
    config.*Member = static_cast<Stored>(value.integer);
}
template <auto Member> QString shownCardReal(const TXYTableConfig& config, int) {
    return writtenReal(config.*Member);
}
template <auto Member> void storeCardReal(TXYTableConfig& config, int, const FieldValue& value) {
    config.*Member = value.real;
}
// Card axes count from 1 and the span from 0, so axis 3 goes to axes[2]. An axis of 0 would index
// far outside the span, so this function belongs only in rows with an axis from 1 to 4.
template <auto Member, auto CardMember>
void copyAxisIntoCard(const TXYTableConfig& config, int cardAxis, TCardConfig&,
                      std::span<TAxisParamRec, kXYTableAxisCount> axes) {
    axes[static_cast<std::size_t>(cardAxis - 1)].*CardMember = config.axis(cardAxis).*Member;
}
template <auto Member, auto CardMember>
void copyCardIntoCard(const TXYTableConfig& config, int, TCardConfig& card,
                      std::span<TAxisParamRec, kXYTableAxisCount>) {
    card.*CardMember = config.*Member;
}
// The servo cycle is entered as a whole number and kept as the record's real.
void storeServoCycle(TXYTableConfig& config, int, const FieldValue& value) {
    // Reads value.integer because the row is a checked integer field; storeCardReal would read
    // value.real instead. The integer converts to the real member without loss.
    config.ServoCycle = value.integer;
}

// One row of the gain and limit table: its four edits, one per card axis.
// Each of them is copied into the member CardMember of its card axis.
template <auto Member, auto CardMember>
void addIntegerColumns(std::vector<IniEditorField>& fields, const Names& names, std::int32_t lo,
                       std::int32_t hi) {
    // Axis 1 takes names[0], so the names must be listed in axis order: for the first row, axis 2
    // pairs "Ed_Kp2" with the Kp of card axis 2.
    for (int axis = 1; axis <= kXYTableAxisCount; ++axis) {
        fields.push_back({checkedIntegerField(names[axis - 1], lo, hi), axis,
                          &shownAxisInteger<Member>, &storeAxisInteger<Member>,
                          &copyAxisIntoCard<Member, CardMember>});
    }
}
template <auto Member>
void addRealColumns(std::vector<IniEditorField>& fields, const Names& names, double lo, double hi) {
    for (int axis = 1; axis <= kXYTableAxisCount; ++axis) {
        // The null last entry means the value has no place in the card records, and
        // copyIniEditorRecordIntoCard skips it.
        fields.push_back({checkedRealField(names[axis - 1], lo, hi), axis, &shownAxisReal<Member>,
                          &storeAxisReal<Member>, nullptr});
    }
}

// The order of the rows is the order of conversion: with both Ed_Kp1 and Ed_SmplTm unacceptable,
// the conversion stops at Ed_Kp1.
std::vector<IniEditorField> buildFields() {
    std::vector<IniEditorField> fields;
    addIntegerColumns<&TXYTableAxisRec::Kp, &TAxisParamRec::Kp>(
        fields, {"Ed_Kp1", "Ed_Kp2", "Ed_Kp3", "Ed_Kp4"}, 0, kWordMax);
    addIntegerColumns<&TXYTableAxisRec::Ki, &TAxisParamRec::Ki>(
        fields, {"Ed_Ki1", "Ed_Ki2", "Ed_Ki3", "Ed_Ki4"}, 0, kWordMax);
    addIntegerColumns<&TXYTableAxisRec::Kd, &TAxisParamRec::Kd>(
        fields, {"Ed_Kd1", "Ed_Kd2", "Ed_Kd3", "Ed_Kd4"}, 0, kWordMax);
    addIntegerColumns<&TXYTableAxisRec::Kvff, &TAxisParamRec::Kvff>(
        fields, {"Ed_Kvff1", "Ed_Kvff2", "Ed_Kvff3", "Ed_Kvff4"}, 0, kWordMax);
    addIntegerColumns<&TXYTableAxisRec::Kaff, &TAxisParamRec::Kaff>(
        fields, {"Ed_Kaff1", "Ed_Kaff2", "Ed_Kaff3", "Ed_Kaff4"}, 0, kWordMax);
    addIntegerColumns<&TXYTableAxisRec::ILmt, &TAxisParamRec::ILmt>(
        fields, {"Ed_Ilmt1", "Ed_Ilmt2", "Ed_Ilmt3", "Ed_Ilmt4"}, 0, kWordMax);
    addIntegerColumns<&TXYTableAxisRec::MtrLmt, &TAxisParamRec::MtrLmt>(
        fields, {"Ed_MtrLmt1", "Ed_MtrLmt2", "Ed_MtrLmt3", "Ed_MtrLmt4"}, 0, kWordMax);
    // The one gain-table row that accepts negative values, from -32767 to 32767.
    addIntegerColumns<&TXYTableAxisRec::MtrBias, &TAxisParamRec::MtrBias>(
        fields, {"Ed_MtrBias1", "Ed_MtrBias2", "Ed_MtrBias3", "Ed_MtrBias4"}, -kWordMax, kWordMax);
    addIntegerColumns<&TXYTableAxisRec::PosErr, &TAxisParamRec::PosErr>(
        fields, {"Ed_PosErrLmt1", "Ed_PosErrLmt2", "Ed_PosErrLmt3", "Ed_PosErrLmt4"}, 0, kWordMax);
    addRealColumns<&TXYTableAxisRec::AccLmt>(
        fields, {"Ed_AccLmt1", "Ed_AccLmt2", "Ed_AccLmt3", "Ed_AccLmt4"}, 0, kAccLmtMax);

    fields.push_back({checkedIntegerField("Ed_LmtSns", 0, kSenseMax), 0,
                      &shownCardInteger<&TXYTableConfig::LimitSense>,
                      &storeCardInteger<&TXYTableConfig::LimitSense>,
                      &copyCardIntoCard<&TXYTableConfig::LimitSense, &TCardConfig::LimitSense>});
    fields.push_back(
        {checkedIntegerField("Ed_EncSns", 0, kSenseMax), 0,
         &shownCardInteger<&TXYTableConfig::EncoderSense>,
         &storeCardInteger<&TXYTableConfig::EncoderSense>,
         &copyCardIntoCard<&TXYTableConfig::EncoderSense, &TCardConfig::EncoderSense>});
    // The four scales belong to the XY-table record alone, so their rows copy nothing into the
    // card.
    fields.push_back({checkedRealField("Ed_Kx", kPulsesPerMmMin, kPulsesPerMmMax), 0,
                      &shownCardReal<&TXYTableConfig::MapA>, &storeCardReal<&TXYTableConfig::MapA>,
                      nullptr});
    fields.push_back({checkedRealField("Ed_Ky", kPulsesPerMmMin, kPulsesPerMmMax), 0,
                      &shownCardReal<&TXYTableConfig::MapB>, &storeCardReal<&TXYTableConfig::MapB>,
                      nullptr});
    fields.push_back({checkedRealField("Ed_Kz", kPulsesPerMmMin, kPulsesPerMmMax), 0,
                      &shownCardReal<&TXYTableConfig::MapC>, &storeCardReal<&TXYTableConfig::MapC>,
                      nullptr});
    fields.push_back({checkedRealField("Ed_Ka", kPulsesPerMmMin, kPulsesPerMmMax), 0,
                      &shownCardReal<&TXYTableConfig::MapD>, &storeCardReal<&TXYTableConfig::MapD>,
                      nullptr});
    // Shown through the real function because the record's member is real, but read back as an
    // integer.
    fields.push_back({checkedIntegerField("Ed_SmplTm", kServoCycleMin, kServoCycleMax), 0,
                      &shownCardReal<&TXYTableConfig::ServoCycle>, &storeServoCycle,
                      &copyCardIntoCard<&TXYTableConfig::ServoCycle, &TCardConfig::SampleTime>});
    return fields;
}

// Built on the first call and kept for the rest of the program, so spans over it stay valid.
const std::vector<IniEditorField>& fieldTable() {
    static const std::vector<IniEditorField> fields = buildFields();
    return fields;
}

constexpr FieldRow uncheckedIntegerField(const char* field) {
    // The bounds 0 and 0 are only placeholders, replaced by kNoRange on the next line; the rest of
    // the row stays as for a checked field.
    FieldRow row = checkedIntegerField(field, 0, 0);
    row.range = kNoRange;
    return row;
}

// The window disables these two edits when it is shown, yet they are converted like the others, so
// their text must have been filled by showIniEditorFields first.
const IniEditorField kShownOnlyFields[] = {
    {uncheckedIntegerField("Ed_Address"), 0, &shownCardInteger<&TXYTableConfig::Address>,
     &storeCardInteger<&TXYTableConfig::Address>,
     &copyCardIntoCard<&TXYTableConfig::Address, &TCardConfig::Address>},
    {uncheckedIntegerField("Ed_Irq"), 0, &shownCardInteger<&TXYTableConfig::Irq>,
     &storeCardInteger<&TXYTableConfig::Irq>,
     &copyCardIntoCard<&TXYTableConfig::Irq, &TCardConfig::Irq>},
};

// The search covers nested children, so edits inside the filter group are found too. The row's
// name must equal the object name given in TIniForm::buildControls; the assertion tests this in
// debug builds only.
QLineEdit* editOf(QWidget* window, const IniEditorField& field) {
    auto* edit = window->findChild<QLineEdit*>(field.row.field);
    Q_ASSERT_X(edit != nullptr, "the parameter editor's fields", field.row.field);
    return edit;
}

} // namespace

std::span<const IniEditorField> iniEditorFields() {
    return fieldTable();
}

// A span needs the FieldRow objects side by side, whereas the table embeds them in larger records,
// so they are copied once into a vector of their own. The window binds its edits with these rows;
// the shown-only ones are not among them.
std::span<const FieldRow> iniEditorFieldRows() {
    static const std::vector<FieldRow> rows = [] {
        std::vector<FieldRow> built;
        for (const IniEditorField& field : fieldTable()) {
            built.push_back(field.row);
        }
        return built;
    }();
    return rows;
}

std::span<const IniEditorField> iniEditorShownOnlyFields() {
    return kShownOnlyFields;
}

void copyIniEditorRecordIntoCard(const TXYTableConfig& config, TCardConfig& card,
                                 std::span<TAxisParamRec, kXYTableAxisCount> axes) {
    // Copied by hand because no row carries the card type.
    card.CardType = config.CardType;
    for (const auto& fields : {iniEditorFields(), iniEditorShownOnlyFields()}) {
        for (const IniEditorField& field : fields) {
            if (field.intoCard != nullptr) {
                field.intoCard(config, field.cardAxis, card, axes);
            }
        }
    }
}

void showIniEditorFields(QWidget* window, const TXYTableConfig& config) {
    for (const auto& fields : {iniEditorFields(), iniEditorShownOnlyFields()}) {
        for (const IniEditorField& field : fields) {
            editOf(window, field)->setText(field.shown(config, field.cardAxis));
        }
    }
}

// Works on a copy of base, so a failure midway leaves the caller's record untouched. Members
// without a row, such as the card type, keep their value from base.
std::optional<TXYTableConfig> convertIniEditorFields(QWidget* window, const TXYTableConfig& base) {
    TXYTableConfig converted = base;
    for (const auto& fields : {iniEditorFields(), iniEditorShownOnlyFields()}) {
        for (const IniEditorField& field : fields) {
            FieldValue value;
            // The first field that fails ends the conversion, and the values already stored in the
            // copy are dropped with it.
            if (!ReadFieldValue(field.row, editOf(window, field), value)) {
                return std::nullopt;
            }
            field.store(converted, field.cardAxis, value);
        }
    }
    return converted;
}

} // namespace kelmor
