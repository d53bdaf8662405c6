// The Chinese edition's text set: every area's table, searched once into one index.
#include "chinese_texts.h"
#include "text_set.h"

#include <atomic>
#include <string_view>
#include <unordered_map>

namespace kelmor {

// The tables of the program's areas, defined in their own units.
extern const TextTable kChineseTextTables[];
extern const std::size_t kChineseTextTableCount;

namespace {

const std::unordered_map<std::string_view, const char*>& chineseIndex() {
    static const auto index = [] {
        std::unordered_map<std::string_view, const char*> map;
        for (std::size_t table = 0; table < kChineseTextTableCount; ++table) {
            const TextTable& texts = kChineseTextTables[table];
            for (std::size_t i = 0; i < texts.count; ++i) {
                map.emplace(texts.entries[i].english, texts.entries[i].chinese);
            }
        }
        return map;
    }();
    return index;
}

std::atomic<TextLookupObserver> textLookupObserver{nullptr};

} // namespace

void setTextLookupObserver(TextLookupObserver observer) {
    textLookupObserver.store(observer);
}

const char* editionText(const char* english) {
    const auto& index = chineseIndex();
    const auto found = index.find(english);
    const bool translated = found != index.end();
    if (const TextLookupObserver observer = textLookupObserver.load()) {
        observer(english, translated);
    }
    return translated ? found->second : english;
}

bool isChineseEdition() {
    return true;
}

} // namespace kelmor
