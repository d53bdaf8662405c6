#include "large_buffer.h"

#include "memory_prefault.h"

#include <cstdlib>
#include <sys/mman.h>

namespace palvane {

void* allocateLarge(std::size_t bytes) {
    void* memory = nullptr;
    if (bytes >= kLargeBufferBytes) {
        memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            memory = nullptr;
        }
    } else {
        memory = std::malloc(bytes == 0 ? 1 : bytes);
    }
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}

void releaseLarge(void* memory, std::size_t bytes) noexcept {
    if (memory == nullptr) {
        return;
    }
    if (bytes >= kLargeBufferBytes) {
        // The helper thread must be done with the pages before they go.
        forgetPrefault(memory, bytes);
        ::munmap(memory, bytes);
    } else {
        std::free(memory);
    }
}

} // namespace palvane
