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

// Called with every text that is looked up and has no Chinese text (the menus, which stay
// English, and any text a table lacks); nullptr stops the calls. A check of the edition's
// completeness listens here while it opens every window.
using UntranslatedTextObserver = void (*)(const char* english);
void setUntranslatedTextObserver(UntranslatedTextObserver observer);

} // namespace kelmor
