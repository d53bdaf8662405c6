// The English edition's text set: the program's texts as written.
#include "text_set.h"

namespace kelmor {

const char* editionText(const char* english) {
    return english;
}

bool isChineseEdition() {
    return false;
}

} // namespace kelmor
