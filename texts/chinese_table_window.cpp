// The Chinese edition's messages of the XY-table control window that no other window shows. Its
// window texts are Chinese in both editions and are written in the window itself.
#include "chinese_texts.h"

namespace kelmor {

namespace {
constexpr TranslatedText kTableWindowTexts[] = {
    {"QX820 Card Parameter Setting", "控制卡参数设置"},
};
} // namespace

extern const TextTable kTableWindowChineseTexts;
const TextTable kTableWindowChineseTexts = {kTableWindowTexts,
                                            sizeof kTableWindowTexts / sizeof kTableWindowTexts[0]};

} // namespace kelmor
