/*
 * Finds the directory that program file paths start from: KELMOR_HOME when it is set and not
 * empty, otherwise the executable's own directory, or "." when that link cannot be read.
 */
#include "program_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace qxplatform {

std::string programDirectory() {
    if (const char* home = std::getenv("KELMOR_HOME"); home != nullptr && home[0] != '\0') {
        std::string directory(home);
        // A lone "/" is kept, while "/opt/app//" becomes "/opt/app".
        while (directory.size() > 1 && directory.back() == '/') {
            directory.pop_back();
        }
        return directory;
    }
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return ".";
    }
    return executable.parent_path().string();
}

std::string programFilePath(const std::string& fileName) {
    return programDirectory() + "/" + fileName;
}

bool programDirectoryWritable() {
    const std::string directory = programDirectory();
    struct stat status {};
    // Creating a file in a directory takes search permission as well as write.
    return ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::access(directory.c_str(), W_OK | X_OK) == 0;
}

} // namespace qxplatform
