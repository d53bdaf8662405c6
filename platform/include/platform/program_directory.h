// Where the program keeps its settings files: the directory named by KELMOR_HOME when it is
// set, otherwise the directory of the running executable.
#pragma once

#include "platform/export.h"

#include <string>

namespace qxplatform {

// The directory, without a trailing separator.
QXPLATFORM_API std::string programDirectory();
// A file name joined to programDirectory().
QXPLATFORM_API std::string programFilePath(const std::string& fileName);
// Whether files can be created and replaced in programDirectory(): a directory the process may
// write into, as the operating system judges it (root writes into a directory whatever its
// mode, but not on a read-only file system).
QXPLATFORM_API bool programDirectoryWritable();

} // namespace qxplatform
