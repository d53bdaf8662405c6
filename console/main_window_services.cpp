/*
 * Holds one unowned pointer through which other code reaches the main window; null until set.
 */
#include "main_window_services.h"

namespace kelmor {
namespace {
MainWindowServices* installedServices = nullptr;
}

MainWindowServices* mainWindowServices() {
    return installedServices;
}

void setMainWindowServices(MainWindowServices* services) {
    installedServices = services;
}

} // namespace kelmor
