// Memory for the large buffers of the block list (the program text, its line table and the
// node chunks). A buffer of a megabyte or more is a mapping of its own, so that it goes back
// to the system whole when it is released, and it can be faulted in on a helper thread (see
// memory_prefault.h) while the pre-compiler fills it. Pages new to the process are taken
// without a huge-page request: that request makes a page fault wait for the kernel to
// compact memory, for up to seconds on a busy machine.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace palvane {

// Buffers from this size on are mappings of their own.
inline constexpr std::size_t kLargeBufferBytes = std::size_t{1} << 20;

// Raw memory of at least `bytes`, released with releaseLarge and the same size. Throws
// std::bad_alloc.
void* allocateLarge(std::size_t bytes);
void releaseLarge(void* memory, std::size_t bytes) noexcept;
// Makes a buffer of allocateLarge `newBytes` long, keeping its contents up to the smaller size
// and the pages it has in place (a mapping grows or shrinks where it is, or moves whole). Returns
// where the buffer now is, or nullptr when it cannot (the buffer is then as it was): no memory
// for the larger size, or a mapping of its own that would have to become a heap block or the
// reverse.
void* resizeLarge(void* memory, std::size_t oldBytes, std::size_t newBytes) noexcept;

// Allocates through allocateLarge and leaves new elements uninitialised: a buffer that a
// file is read into or the pre-compiler writes is never cleared first.
template <typename T> struct LargeBufferAllocator {
    using value_type = T;
    LargeBufferAllocator() = default;
    template <typename U> LargeBufferAllocator(const LargeBufferAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(allocateLarge(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept {
        releaseLarge(memory, count * sizeof(T));
    }
    template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <typename U, typename... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(static_cast<Args&&>(args)...);
    }
    template <typename U> bool operator==(const LargeBufferAllocator<U>&) const { return true; }
};

// The bytes of a program file, as read and then normalised in place.
using ProgramBytes = std::vector<char, LargeBufferAllocator<char>>;

} // namespace palvane
