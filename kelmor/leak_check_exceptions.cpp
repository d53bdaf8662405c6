// Built into the sanitizer builds of the program only. The leak check at exit leaves out the
// memory the system's D-Bus library keeps for Qt's D-Bus thread until the process ends: on an X
// display it is there after every run, and the check would otherwise end each closing with a
// failure (an abort where the sanitizer is told to abort on errors).
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
