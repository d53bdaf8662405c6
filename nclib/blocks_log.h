// The executed-block log "Blocks.txt" and its guard BlocksFileFree.
#pragma once

#include "run_state.h"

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
// Creates the log empty under the guard; false when it cannot be created.
bool createEmptyBlocksLog(NCRunState& state);

} // namespace palvane
