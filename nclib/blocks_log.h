// The executed-block log "Blocks.txt" and its guard BlocksFileFree.
#pragma once

#include "run_state.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace palvane {

// Takes the log guard for the life of the object and gives it back on every path. The users
// of the log all run on the host's one thread, so the guard is never found taken.
class BlocksLogGuard {
public:
    explicit BlocksLogGuard(NCRunState& state) : state_(state) { state_.BlocksFileFree = 0; }
    ~BlocksLogGuard() { state_.BlocksFileFree = 1; }
    BlocksLogGuard(const BlocksLogGuard&) = delete;
    BlocksLogGuard& operator=(const BlocksLogGuard&) = delete;

private:
    NCRunState& state_;
};

// Deletes the log if it exists.
void deleteBlocksLog(const NCRunState& state);
// Creates the log empty under the guard; false when it cannot be created. Lines of an
// earlier run not yet written are dropped.
bool createEmptyBlocksLog(NCRunState& state);

// Width of the text field of a log line.
inline constexpr std::size_t kBlockTextWidth = 50;

// The log line of the executed block: its text padded to 50 characters (a longer text is
// followed by a blank), CardTarget X, Y, Z and SegmentCounter. Lines are gathered and appended in
// batches (flushBlocksLog).
void appendBlockLine(NCRunState& state, const char* blockText);
// Appends the gathered lines to the file under the guard. A failed append loses those lines
// only; the blocks they stand for have been sent already.
void flushBlocksLog(NCRunState& state);

// One line of the log as GetBlock reads it back.
struct BlockLogEntry {
    std::string text; // the 50-character text field (fewer when the line is shorter), or
                      // the whole of a longer text
    double x = 0.0, y = 0.0, z = 0.0;
    long segment = 0;
};
// Reads a line: the text field, then three reals and an integer after blanks (a text longer
// than the field ends at the blank before them); nullopt when the line does not hold them.
std::optional<BlockLogEntry> parseBlockLogLine(std::string_view line);
// The line written for an entry.
std::string formatBlockLogLine(const BlockLogEntry& entry);

// GetBlock's search: the first line logged with this segment number (compared as 16-bit
// values); the log then starts with that line. An unreadable line shows the error box once
// and the search goes on. False when no line matches (the log is left as it was).
bool findRunningBlock(NCRunState& state, std::uint16_t segmentNumber, BlockLogEntry& found);

} // namespace palvane
