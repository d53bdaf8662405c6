#include "large_buffer.h"

#include "memory_prefault.h"

#include <cstdlib>
#include <sys/mman.h>

namespace palvane {

namespace {

// Under AddressSanitizer large buffers come from its allocator too: it then checks every
// access to them, and it reports memory running out as the plain allocator does, where a
// mapping of our own would leave it no room for its own records.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnMappings = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnMappings = false;
#else
constexpr bool kOwnMappings = true;
#endif
#else
constexpr bool kOwnMappings = true;
#endif

bool isMapping(std::size_t bytes) {
    return kOwnMappings && bytes >= kLargeBufferBytes;
}

} // namespace

void* allocateLarge(std::size_t bytes) {
    void* memory = nullptr;
    if (isMapping(bytes)) {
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
        // The helper threads must be done with the pages before they go.
        forgetPrefault(memory, bytes);
    }
    if (isMapping(bytes)) {
        ::munmap(memory, bytes);
    } else {
        std::free(memory);
    }
}

void* resizeLarge(void* memory, std::size_t oldBytes, std::size_t newBytes) noexcept {
    if (memory == nullptr || newBytes == 0 || isMapping(oldBytes) != isMapping(newBytes)) {
        return nullptr;
    }
    if (oldBytes >= kLargeBufferBytes) {
        // The pages may move or go: the helper threads leave them first.
        forgetPrefault(memory, oldBytes);
    }
    if (isMapping(newBytes)) {
        void* const moved = ::mremap(memory, oldBytes, newBytes, MREMAP_MAYMOVE);
        return moved == MAP_FAILED ? nullptr : moved;
    }
    return std::realloc(memory, newBytes);
}

} // namespace palvane
