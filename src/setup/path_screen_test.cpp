#include "setup/path_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ConfirmationAnswer, TakesYNAndEscOnly) {
    EXPECT_EQ(ConfirmationAnswer("Y"), CONFIRM_YES);
    EXPECT_EQ(ConfirmationAnswer("y"), CONFIRM_YES);
    EXPECT_EQ(ConfirmationAnswer("N"), CONFIRM_NO);
    EXPECT_EQ(ConfirmationAnswer("n"), CONFIRM_NO);
    EXPECT_EQ(ConfirmationAnswer("\x1b"), CONFIRM_CANCEL);
    EXPECT_EQ(ConfirmationAnswer("\r"), CONFIRM_NONE);
    EXPECT_EQ(ConfirmationAnswer("x"), CONFIRM_NONE);
    // Extended keys are ignored even when their scan code is the code of Y or N.
    EXPECT_EQ(ConfirmationAnswer(std::string("\0Y", 2)), CONFIRM_NONE);
    EXPECT_EQ(ConfirmationAnswer(std::string("\0N", 2)), CONFIRM_NONE);
}

}  // namespace
