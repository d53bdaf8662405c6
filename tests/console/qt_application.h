// One QApplication for the whole test program, made by the first test that needs widgets.
#pragma once

#include <QApplication>

namespace kelmor::test {

inline void ensureQtApplication() {
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "console_tests";
        static char* argv[] = {name, nullptr};
        static QApplication application(argc, argv);
    }
}

} // namespace kelmor::test
