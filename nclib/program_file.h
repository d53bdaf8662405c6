// Reading a program file: the thin layer between PreCompile and the in-memory pre-compiler.
#pragma once

#include "large_buffer.h"

namespace palvane {

// The whole file; false when it cannot be opened or read (a directory included).
bool readProgramFile(const char* path, ProgramBytes& contents);

} // namespace palvane
