// The resident size of the test process, for tests of the memory the library holds.
#pragma once

#include <cstdint>
#include <fstream>
#include <unistd.h>

namespace nctest {

// The bytes of this process's memory that are in place now (the second field of
// /proc/self/statm, in pages).
inline std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t totalPages = 0;
    std::int64_t residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * ::sysconf(_SC_PAGESIZE);
}

} // namespace nctest
