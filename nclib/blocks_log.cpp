#include "blocks_log.h"

#include <cstdio>

namespace palvane {

void deleteBlocksLog(const NCRunState& state) {
    std::remove(state.BlocksFileName.c_str());
}

bool createEmptyBlocksLog(NCRunState& state) {
    BlocksLogGuard guard(state);
    std::FILE* file = std::fopen(state.BlocksFileName.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    return std::fclose(file) == 0;
}

} // namespace palvane
