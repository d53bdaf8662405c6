// The parameter editor's 47 checked fields and its two shown-only fields as one table: for each
// the edit's objectName, how its text converts and its range (the binding routine's row, which
// checks the field when the operator leaves it), and where its value lives in TXYTableConfig.
#pragma once

#include "card_records.h"
#include "field_binding.h"
#include "xytable_config.h"

#include <QString>

#include <optional>
#include <span>

class QWidget;

namespace kelmor {

struct IniEditorField {
    FieldRow row;
    int cardAxis; // 1..4 for a column of the gain and limit table, 0 for a card-wide field
    // The record's value as the field shows it.
    QString (*shown)(const TXYTableConfig& config, int cardAxis);
    // Stores a converted value into the record.
    void (*store)(TXYTableConfig& config, int cardAxis, const FieldValue& value);
    // Copies the record's value into a card's records (its card-wide settings and its four
    // axes); nullptr for a value the card's records do not keep.
    void (*intoCard)(const TXYTableConfig& config, int cardAxis, TCardConfig& card,
                     std::span<TAxisParamRec, kXYTableAxisCount> axes);
};

// The fields that are checked on leaving, in the order the editor converts them.
std::span<const IniEditorField> iniEditorFields();
// Their binding rows, in the same order (for bindFields).
std::span<const FieldRow> iniEditorFieldRows();
// The address and the interrupt line: shown, converted for the write, never range-tested.
std::span<const IniEditorField> iniEditorShownOnlyFields();

// Copies the record's values that a card keeps into that card's records: the card type, the
// card-wide settings of the field tables and each axis's gains and limits.
void copyIniEditorRecordIntoCard(const TXYTableConfig& config, TCardConfig& card,
                                 std::span<TAxisParamRec, kXYTableAxisCount> axes);

// Fills every field of the window from the record.
void showIniEditorFields(QWidget* window, const TXYTableConfig& config);

// Converts every field of the window into a copy of base, in the table's order. The first field
// that does not convert or lies outside its range shows the routine's message, takes the focus
// and ends the conversion: nullopt, nothing converted is kept.
std::optional<TXYTableConfig> convertIniEditorFields(QWidget* window, const TXYTableConfig& base);

} // namespace kelmor
