#pragma once
// A fixture base for suites whose every test must leave no subscription behind.

#include <cstdint>

#include <gtest/gtest.h>

#include "platform/rx/debug.h"

namespace platform::rx::testing {

class NoSubscriptionLeftTest : public ::testing::Test {
  protected:
    void SetUp() override { before_ = debug::liveSubscriptions(); }
    void TearDown() override { EXPECT_EQ(debug::liveSubscriptions(), before_); }

  private:
    std::int64_t before_ = 0;
};

}  // namespace platform::rx::testing
