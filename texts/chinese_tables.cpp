// The list of the Chinese edition's text tables; each area adds its table here.
#include "chinese_texts.h"

namespace kelmor {

namespace {
// These texts stand first in the list below, and the index keeps the first row of a key, so a
// later table cannot give OK or Cancel another text.
constexpr TranslatedText kCommonTexts[] = {
    {"OK", "确定"},
    {"Cancel", "取消"},
};
} // namespace

extern const TextTable kCoreChineseTexts;
extern const TextTable kMainWindowChineseTexts;
extern const TextTable kCoordinateWindowChineseTexts;
extern const TextTable kIoWindowChineseTexts;
extern const TextTable kSmallWindowsChineseTexts;
extern const TextTable kBaseWindowChineseTexts;
extern const TextTable kAxisWindowChineseTexts;
extern const TextTable kPidWindowChineseTexts;
extern const TextTable kTableWindowChineseTexts;
extern const TextTable kXYTableEditorChineseTexts;
extern const TextTable kGCodeRunChineseTexts;
// Declared extern so that the const list and its count are visible to chinese_edition.cpp, which
// builds the index from them.
extern const TextTable kChineseTextTables[];
extern const std::size_t kChineseTextTableCount;

// The entries are copies of the other units' tables. A table missing here leaves its texts in
// English.
const TextTable kChineseTextTables[] = {
    {kCommonTexts, sizeof kCommonTexts / sizeof kCommonTexts[0]},
    kCoreChineseTexts,
    kMainWindowChineseTexts,
    kCoordinateWindowChineseTexts,
    kIoWindowChineseTexts,
    kSmallWindowsChineseTexts,
    kBaseWindowChineseTexts,
    kAxisWindowChineseTexts,
    kPidWindowChineseTexts,
    kTableWindowChineseTexts,
    kXYTableEditorChineseTexts,
    kGCodeRunChineseTexts,
};
// Counts the entries above, 12 at present.
const std::size_t kChineseTextTableCount = sizeof kChineseTextTables / sizeof kChineseTextTables[0];

} // namespace kelmor
