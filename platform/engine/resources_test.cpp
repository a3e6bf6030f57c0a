/*
 * Checks the resource store against real files in a temporary directory that the fixture builds
 * before each test and removes afterwards. The root and the templates are process-wide, so the
 * fixture puts the old root back and the tests unregister what they registered. The last test
 * drives an Engine by hand to pin down the frame in which an asynchronous load completes.
 */
#include "platform/engine/resources.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/async_operation.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = Resources::root();
        // The seed and the test name keep directories apart when tests run side by side.
        dir = std::filesystem::temp_directory_path() /
              ("pallix-res-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "Configurations");
        std::ofstream(dir / "Configurations.json") << R"({"a":1})";
        std::ofstream(dir / "Configurations" / "Inner.json") << "inner";
        // Sits beside the root, so "../outside" names a file that exists and its refusal must come
        // from the path check.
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
    // Several of these would reach an existing file if the system resolved them:
    // "./Configurations" and "Configurations//Inner" do. They fail on their spelling, while
    // "Missing" passes the spelling check and fails for want of a file.
    for (const char* bad :
         {"", "Missing", "../outside", "/etc/passwd", "Configurations/../Configurations",
          "Configurations//Inner", "./Configurations"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Resources::loadText(bad), std::nullopt);
    }
}

TEST_F(ResourcesTest, TemplatesAreFoundByPath) {
    // A null build function is enough here, since the test looks the template up without building
    // an object.
    Resources::registerTemplate("Templates/Test/Thing", Template("Thing", nullptr));
    ASSERT_NE(Resources::loadTemplate("Templates/Test/Thing"), nullptr);
    EXPECT_EQ(Resources::loadTemplate("Templates/Test/Thing")->name(), "Thing");
    Resources::unregisterTemplate("Templates/Test/Thing");
    EXPECT_EQ(Resources::loadTemplate("Templates/Test/Thing"), nullptr);
}

TEST_F(ResourcesTest, LoadHandsBackTheAssetOfItsKind) {
    // Takes the same path as Configurations.json, so both sources have an answer.
    Resources::registerTemplate("Configurations", Template("Shadow", nullptr));
    Resources::registerTemplate("Templates/Test/Thing", Template("Thing", nullptr));
    auto shadowed = Resources::load("Configurations");  // a template before a settings text
    EXPECT_NE(dynamic_cast<const Template*>(shadowed.get()), nullptr);
    // Left registered, this would hide Configurations.json from later tests in the same process,
    // such as the asynchronous one that expects a TextAsset.
    Resources::unregisterTemplate("Configurations");

    auto text = std::dynamic_pointer_cast<const TextAsset>(Resources::load("Configurations/Inner"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->name(), "Inner");
    EXPECT_EQ(text->text(), "inner");
    auto tmpl = Resources::load("Templates/Test/Thing");
    EXPECT_EQ(tmpl->name(), "Thing");
    EXPECT_EQ(dynamic_cast<const TextAsset*>(tmpl.get()), nullptr);
    EXPECT_EQ(Resources::load("Missing"), nullptr);
    EXPECT_EQ(Resources::load("../outside"), nullptr);
    Resources::unregisterTemplate("Templates/Test/Thing");
}

TEST_F(ResourcesTest, AnAsynchronousLoadIsDoneInTheNextFrame) {
    // Must come before the Engine below is constructed, because the error depends on there being
    // no current engine.
    EXPECT_THROW(Resources::loadAsync("Configurations"), std::logic_error);
    ManualClock clock;
    Engine engine{clock};
    engine.tick();
    auto found = Resources::loadAsync("Configurations");
    auto missing = Resources::loadAsync("Missing");
    EXPECT_FALSE(found->isDone());
    EXPECT_EQ(found->progress(), 0.0f);
    EXPECT_EQ(found->asset(), nullptr);
    // One made inside a frame waits for the frame after it.
    std::shared_ptr<ResourceRequest> madeInFrame;
    engine.addHook(Phase::Update, [&] {
        // The hook runs again in the third tick. Without the null check it would replace the
        // request with a new one, and the last expectation would look at the wrong request.
        if (!madeInFrame) madeInFrame = Resources::loadAsync("Configurations/Inner");
    });
    engine.tick();
    EXPECT_TRUE(found->isDone());
    EXPECT_EQ(found->progress(), 1.0f);
    ASSERT_NE(found->asset(), nullptr);
    EXPECT_EQ(dynamic_cast<const TextAsset&>(*found->asset()).text(), R"({"a":1})");
    // A path with no asset still completes; the null asset is how the caller learns of it.
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->asset(), nullptr);
    ASSERT_NE(madeInFrame, nullptr);
    // Holds because Poll has already passed when Update runs, so this request is left for the next
    // tick's Poll.
    EXPECT_FALSE(madeInFrame->isDone());
    engine.tick();
    EXPECT_TRUE(madeInFrame->isDone());
}

}  // namespace
}  // namespace platform
