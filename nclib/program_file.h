// Reading a program file: the thin layer between PreCompile and the in-memory pre-compiler.
#pragma once

#include "error_texts.h"
#include "large_buffer.h"

namespace palvane {

// The whole file into contents; false, with the reason, when it cannot be read. Only a
// regular file is opened, and never so that the call could block (a FIFO or a device is
// refused unopened). Throws std::bad_alloc when the file does not fit in memory.
bool readProgramFile(const char* path, ProgramBytes& contents, FileFault& fault);
// The same without the reason.
bool readProgramFile(const char* path, ProgramBytes& contents);

} // namespace palvane
