// Reading a program file: the thin layer between PreCompile and the in-memory pre-compiler.
#pragma once

#include <vector>

namespace palvane {

// The whole file; false when it cannot be opened or read (a directory included).
bool readProgramFile(const char *path, std::vector<char> &contents);

} // namespace palvane
