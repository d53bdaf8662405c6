// The two-line programs the table window writes for itself: "Zero.nc" (set the coordinates to
// zero) and "MDI.nc" (one typed NC line). Both live in the program's settings directory, so a
// file dialog that changes the current directory cannot move them, and both are written whole
// or not at all, each line ended by CR LF.
#pragma once

#include <optional>
#include <string>

namespace kelmor {

inline constexpr const char* kZeroProgramName = "Zero.nc";
inline constexpr const char* kMdiProgramName = "MDI.nc";

// The program's two lines joined as the file holds them.
std::string twoLineProgram(const std::string& firstLine);

// Writes "Zero.nc"; its full path, or nothing when it could not be written.
std::optional<std::string> writeZeroProgram();
// Writes "MDI.nc" with the typed line exactly as typed; its full path, or nothing.
std::optional<std::string> writeMdiProgram(const std::string& typedLine);

} // namespace kelmor
