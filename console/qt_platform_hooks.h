// Connects the libraries' message boxes and message pumping to the program: boxes go through
// the operator dialogs, pumping lets Qt's waiting events through.
#pragma once

namespace kelmor {

void installQtPlatformHooks();
void removeQtPlatformHooks();

} // namespace kelmor
