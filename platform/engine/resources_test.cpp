#include "platform/engine/resources.h"

#include <fstream>

#include <gtest/gtest.h>

namespace platform {
namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = Resources::root();
        dir = std::filesystem::temp_directory_path() /
              ("pallix-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "Configurations");
        std::ofstream(dir / "Configurations.json") << R"({"a":1})";
        std::ofstream(dir / "Configurations" / "Inner.json") << "inner";
        std::ofstream(dir.parent_path() / "outside.json") << "secret";
        Resources::setRoot(dir);
    }
    void TearDown() override {
        Resources::setRoot(saved);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path saved, dir;
};

TEST_F(ResourcesTest, LoadsSettingsByPathInsideTheRootOnly) {
    EXPECT_EQ(Resources::loadText("Configurations"), R"({"a":1})");
    EXPECT_EQ(Resources::loadText("Configurations/Inner"), "inner");
    for (const char* bad :
         {"", "Missing", "../outside", "/etc/passwd", "Configurations/../Configurations",
          "Configurations//Inner", "./Configurations"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Resources::loadText(bad), std::nullopt);
    }
}

TEST_F(ResourcesTest, TemplatesAreFoundByPath) {
    Resources::registerTemplate("Templates/Test/Thing", Template("Thing", nullptr));
    ASSERT_NE(Resources::loadTemplate("Templates/Test/Thing"), nullptr);
    EXPECT_EQ(Resources::loadTemplate("Templates/Test/Thing")->name(), "Thing");
    Resources::unregisterTemplate("Templates/Test/Thing");
    EXPECT_EQ(Resources::loadTemplate("Templates/Test/Thing"), nullptr);
}

}  // namespace
}  // namespace platform
