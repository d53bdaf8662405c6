// The library's state as it is when the library has just been loaded: a program of its own,
// so that no other test has selected an axis before.
#include "library_state.h"
#include "qx820.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryStateAtLoadTest, TheActiveAxisIsAxisTwoUntilTheFirstSelection) {
    EXPECT_EQ(qx820::libraryState().ActiveAxis, 1);
}

} // namespace
