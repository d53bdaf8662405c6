// A check run in a child process of the test, for faults that need limits on the process
// itself (memory, file size) without touching the test program that sets them.
#pragma once

#include <cstddef>
#include <functional>

namespace qxtest {

// Runs check() in a forked child; true when it returned true. An exception or a signal in
// the child counts as false.
bool passesInChild(const std::function<bool()>& check);

// Sets the child's address-space limit to what it uses now plus this many bytes.
bool limitAddressSpaceTo(std::size_t extraBytes);

} // namespace qxtest
