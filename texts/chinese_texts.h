// The Chinese edition's texts: pairs of the English text and its Chinese text (UTF-8).
#pragma once

#include <cstddef>

namespace kelmor {

struct TranslatedText {
    const char* english;
    const char* chinese;
};

// Each area of the program keeps its own table in a unit of its own (chinese_*.cpp) and
// lists it in chinese_edition.cpp.
struct TextTable {
    const TranslatedText* entries;
    std::size_t count;
};

// Called with every text that is looked up, and whether the set has a Chinese text for it (the
// menus, which stay English, have none); nullptr stops the calls. A check of the edition's
// completeness listens here while it opens every window.
using TextLookupObserver = void (*)(const char* english, bool translated);
void setTextLookupObserver(TextLookupObserver observer);

} // namespace kelmor
