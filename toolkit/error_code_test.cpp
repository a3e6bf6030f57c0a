/*
 * Checks names at the start, middle and end of the table, and the fallback to digits.
 */
#include "toolkit/error_code.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace {

TEST(ErrorCode, PrintsItsNameOrItsNumber) {
    EXPECT_EQ(to_string(ErrorCode::None), "None");
    EXPECT_EQ(to_string(ErrorCode::Maintenance), "Maintenance");
    EXPECT_EQ(to_string(ErrorCode::AssetBundle_Load_Failed), "AssetBundle_Load_Failed");
    EXPECT_EQ(to_string(ErrorCode::Not_Modified_Asset_Bundle), "Not_Modified_Asset_Bundle");
    // The first value past the last name, 15; the negative one tests the lower bound.
    EXPECT_EQ(to_string(static_cast<ErrorCode>(16)), "16");
    EXPECT_EQ(to_string(static_cast<ErrorCode>(-3)), "-3");
}

}  // namespace
}  // namespace Corvane
