/*
 * In the English edition, all three text lookups hand back the text they were given, with any %d
 * placeholder left unfilled.
 */
#include "text_set.h"

#include <gtest/gtest.h>

namespace {

TEST(TextSetTest, TheEnglishEditionShowsTextsAsWritten) {
    EXPECT_FALSE(kelmor::isChineseEdition());
    EXPECT_STREQ(kelmor::editionText("Program running finished"), "Program running finished");
    EXPECT_EQ(kelmor::T("Please input value between %d and %d"),
              QString("Please input value between %d and %d"));
    EXPECT_EQ(kelmor::TIn("pulse card", "Loop Closed"), QString("Loop Closed"));
}

} // namespace
