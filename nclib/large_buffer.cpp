#include "large_buffer.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace palvane {

namespace {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

} // namespace

void* allocateLarge(std::size_t bytes) {
    void* memory = nullptr;
    if (bytes >= kHugePageBytes) {
        const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
        memory = std::aligned_alloc(kHugePageBytes, rounded);
        if (memory != nullptr) {
            ::madvise(memory, rounded, MADV_HUGEPAGE);
        }
    } else {
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void releaseLarge(void* memory) noexcept {
    std::free(memory);
}

} // namespace palvane
