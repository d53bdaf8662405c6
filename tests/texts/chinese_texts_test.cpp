// The Chinese edition's text set: texts that depend on where they stand, and tables that do
// not give one English text two Chinese ones.
#include "chinese_texts.h"
#include "text_set.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelmor {
extern const TextTable kChineseTextTables[];
extern const std::size_t kChineseTextTableCount;
} // namespace kelmor

namespace {

using kelmor::T;
using kelmor::TIn;

TEST(ChineseTextsTest, ATextWithAContextIsLookedUpInThatContextOnly) {
    EXPECT_TRUE(kelmor::isChineseEdition());
    // The toolbar stays English; the options window's caption is Chinese.
    EXPECT_EQ(T("Option"), QString("Option"));
    EXPECT_EQ(TIn("window caption", "Option"), QString("选项"));
    // The status frame's loop row: as built, then after each card-type layout.
    EXPECT_EQ(T("Loop Closed"), QString("闭环控制"));
    EXPECT_EQ(TIn("servo card", "Loop closed"), QString("闭环控制"));
    EXPECT_EQ(TIn("pulse card", "Loop Closed"), QString("控制允许"));
    // A context the set does not know gives the English text.
    EXPECT_EQ(TIn("nowhere", "Loop Closed"), QString("Loop Closed"));
}

TEST(ChineseTextsTest, TheSmallWindowsCarryTheirChineseTexts) {
    EXPECT_EQ(T("Please Input："), QString("请输入："));
    EXPECT_EQ(T("Input for servo out"), QString("伺服输出值输入"));
    EXPECT_EQ(T("QX Command"), QString("QX 指令解释器"));
    EXPECT_EQ(T("G Code "), QString("G Code 解释器"));
}

TEST(ChineseTextsTest, NoEnglishTextHasTwoChineseTexts) {
    std::map<std::string, std::string> seen;
    for (std::size_t table = 0; table < kelmor::kChineseTextTableCount; ++table) {
        const kelmor::TextTable& texts = kelmor::kChineseTextTables[table];
        for (std::size_t i = 0; i < texts.count; ++i) {
            const auto [place, added] =
                seen.emplace(texts.entries[i].english, texts.entries[i].chinese);
            EXPECT_TRUE(added || place->second == texts.entries[i].chinese)
                << texts.entries[i].english;
        }
    }
}

} // namespace
