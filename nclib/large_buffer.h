// Memory for large buffers of the block list (the program text and the node chunks): a
// buffer of a few megabytes or more is placed on whole huge pages, so that filling it costs
// a few page faults instead of thousands.
#pragma once

#include <cstddef>
#include <vector>

namespace palvane {

// Raw memory of at least `bytes`; released with releaseLarge. Throws std::bad_alloc.
void* allocateLarge(std::size_t bytes);
void releaseLarge(void* memory) noexcept;

template <typename T> struct LargeBufferAllocator {
    using value_type = T;
    LargeBufferAllocator() = default;
    template <typename U> LargeBufferAllocator(const LargeBufferAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(allocateLarge(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t) noexcept { releaseLarge(memory); }
    template <typename U> bool operator==(const LargeBufferAllocator<U>&) const { return true; }
};

// The bytes of a program file, as read and then normalised in place.
using ProgramBytes = std::vector<char, LargeBufferAllocator<char>>;

} // namespace palvane
