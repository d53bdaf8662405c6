/*
 * Loads the icon from a PNG in the program's Qt resources.
 */
#include "program_icon.h"

namespace kelmor {

QIcon programIcon() {
    return QIcon(QStringLiteral(":/pictures/program_icon.png"));
}

} // namespace kelmor
