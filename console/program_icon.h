// The program's icon, which the main window, its document windows and its dialogs carry.
#pragma once

#include <QIcon>

namespace kelmor {

QIcon programIcon();

} // namespace kelmor
