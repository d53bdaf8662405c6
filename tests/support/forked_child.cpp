/*
 * Runs a check in a forked copy of the test process and turns its outcome into an exit status, so
 * limits the check sets end with the child.
 */
#include "support/forked_child.h"

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qxtest {

bool passesInChild(const std::function<bool()>& check) {
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        bool passed = false;
        try {
            passed = check();
        } catch (...) {
        }
        std::fflush(nullptr);
        ::_exit(passed ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool limitAddressSpaceTo(std::size_t extraBytes) {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) {
        return false;
    }
    unsigned long pages = 0;
    const bool read = std::fscanf(statm, "%lu", &pages) == 1;
    std::fclose(statm);
    if (!read) {
        return false;
    }
    // With 1000 pages of 4096 bytes in use and 1000 extra bytes, the limit is 4097000.
    const rlim_t limit =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + extraBytes;
    const struct rlimit bounds { limit, limit };
    return ::setrlimit(RLIMIT_AS, &bounds) == 0;
}

} // namespace qxtest
