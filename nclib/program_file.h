// Reading a program file: the thin layer between PreCompile and the in-memory pre-compiler.
#pragma once

#include "error_texts.h"
#include "large_buffer.h"

#include <optional>

namespace palvane {

// The whole file into contents; the reason when it cannot be read. Only a regular file is
// opened, and never so that the call could block (a FIFO or a device is refused unopened).
// Throws std::bad_alloc when the file does not fit in memory.
std::optional<FileFault> readProgramFile(const char* path, ProgramBytes& contents);

} // namespace palvane
