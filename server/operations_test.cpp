// The switches of several servers sharing one data directory.

#include "server/operations.h"

#include <fstream>

#include <gtest/gtest.h>

#include "server/test_dir.h"

namespace pallix::server {
namespace {

platform::json::Version version(const char* text) {
    return *platform::json::Version::parse(text);
}

TEST(Operations, ASwitchAtOneServerHoldsAtTheOthersFromTheirNextRead) {
    TestDir dir;
    const auto file = operationsFile(dir.path());
    Operations first(version("1.0.0.0"), file);
    Operations second(version("1.0.0.0"), file);
    EXPECT_FALSE(second.maintenance());

    first.maintenance(true);
    EXPECT_TRUE(second.maintenance());
    // A switch at the second keeps what the first switched.
    second.supportedVersion(version("1.2.0.0"));
    EXPECT_TRUE(first.maintenance());
    EXPECT_EQ(first.supportedVersion(), version("1.2.0.0"));
    first.maintenance(false);
    EXPECT_FALSE(second.maintenance());
    EXPECT_EQ(second.supportedVersion(), version("1.2.0.0"));

    // A file spoilt meanwhile leaves the last good state in force, and a good one is followed.
    std::ofstream(file) << "{\"Maintenance\": tr";
    EXPECT_FALSE(second.maintenance());
    EXPECT_EQ(second.supportedVersion(), version("1.2.0.0"));
    std::ofstream(file) << R"({"Maintenance": true, "Supported": "1.3.0.0"})";
    EXPECT_TRUE(second.maintenance());
    EXPECT_EQ(second.supportedVersion(), version("1.3.0.0"));
}

}  // namespace
}  // namespace pallix::server
