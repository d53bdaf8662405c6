/*
 * Both writers hand their first line to one helper, which adds the closing M30 line, writes the
 * file under its fixed name and returns the path.
 */
#include "gcode_program_files.h"

#include "platform/ini_file.h"
#include "platform/program_directory.h"

namespace kelmor {

namespace {

constexpr const char* kLineEnd = "\r\n";
// G92 renames the present position as zero; no axis moves.
constexpr const char* kZeroLine = "N100 G92 X0 Y0 Z0";
constexpr const char* kProgramEndLine = "N9999 M30";

std::optional<std::string> writeProgram(const char* name, const std::string& firstLine) {
    const std::string path = qxplatform::programFilePath(name);
    if (!qxplatform::writeFileAtomically(path, twoLineProgram(firstLine))) {
        // Without a path, the caller cannot run an older program left under this name.
        return std::nullopt;
    }
    return path;
}

} // namespace

std::string twoLineProgram(const std::string& firstLine) {
    // "G1 X5" gives "G1 X5\r\nN9999 M30\r\n"; the first line is not checked.
    return firstLine + kLineEnd + kProgramEndLine + kLineEnd;
}

std::optional<std::string> writeZeroProgram() {
    return writeProgram(kZeroProgramName, kZeroLine);
}

std::optional<std::string> writeMdiProgram(const std::string& typedLine) {
    return writeProgram(kMdiProgramName, typedLine);
}

} // namespace kelmor
