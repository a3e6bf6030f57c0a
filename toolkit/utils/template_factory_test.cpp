/*
 * Exercises cloning, reuse and replacement of objects against a real engine on a manual clock, and
 * the loaders that hold on to such objects. Destruction is checked through handles, after frame()
 * has ticked the engine. The path tests use a path with no template to show that the failure comes
 * before anything is created.
 */
#include "toolkit/utils/template_factory.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "toolkit/utils/unique_object_loader.h"

namespace Corvane::Runtime::Utils {
namespace {

class TemplateFactoryTest : public ::testing::Test {
  protected:
    // Destroyed objects go away during a tick, so tests call this before checking that something
    // is gone.
    void frame() {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    // Declared before the engine, which is built on it and must be destroyed first.
    platform::ManualClock clock;
    platform::Engine engine{clock};
    // The setup moves each clone to x = 1, so the two ways of parenting give different positions.
    platform::Template panel{"Panel", [](platform::GameObject& go) {
                                 go.transform().setLocalPosition({1, 0, 0});
                             }};
};

TEST_F(TemplateFactoryTest, CloneNamesParentsAndActivates) {
    auto& parent = engine.createObject("Canvas");
    parent.transform().setLocalPosition({10, 0, 0});
    platform::LogCapture log;
    auto& a = TemplateFactory::clone(panel, std::nullopt, &parent, false, false);
    EXPECT_EQ(a.name(), "Panel");
    EXPECT_EQ(a.parent(), &parent);
    EXPECT_FALSE(a.activeSelf());
    // Local x = 1 is kept under the parent at x = 10, giving 11 in the world.
    EXPECT_EQ(a.transform().position(), (platform::Vector3{11, 0, 0}));
    EXPECT_TRUE(
        log.contains("[TemplateFactory::clone] Template: Panel, Name: , Active: False, World "
                     "Position Stays: False"));
    auto& b = TemplateFactory::clone(panel, "Named", &parent, true, true);
    EXPECT_EQ(b.name(), "Named");
    // The world position is kept this time, so x is still 1 despite the parent's 10.
    EXPECT_EQ(b.transform().position(), (platform::Vector3{1, 0, 0}));
}

TEST_F(TemplateFactoryTest, UniqueReusesOnlyActiveObjects) {
    auto& first = TemplateFactory::unique(panel, nullptr, true, true);
    EXPECT_EQ(&TemplateFactory::unique(panel, nullptr, true, true), &first);
    // An inactive object is invisible to the search by name, so the next call has to make a new
    // one.
    first.setActive(false);
    auto& second = TemplateFactory::unique(panel, nullptr, true, true);
    EXPECT_NE(&second, &first);
    EXPECT_EQ(second.name(), "Panel");
}

TEST_F(TemplateFactoryTest, UniqueWithDestroyReplacesTheExistingObject) {
    // A handle, not a reference, because it can still be asked about the object after the object
    // is destroyed.
    platform::Handle<platform::GameObject> old(
        TemplateFactory::clone(panel, std::nullopt, nullptr, true, true));
    auto& made = TemplateFactory::uniqueWithDestroy(panel, nullptr, true);
    // Already inactive before any tick, though the handle still reaches it.
    EXPECT_FALSE(old->activeSelf());
    frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(engine.find("Panel"), &made);
}

TEST_F(TemplateFactoryTest, UnknownPathFailsBeforeAnythingIsMade) {
    std::size_t before = engine.objectCount();
    EXPECT_THROW(TemplateFactory::clone("Templates/None", std::nullopt, nullptr, true, true),
                 TemplateNotFound);
    EXPECT_THROW(TemplateFactory::unique("Templates/None", nullptr, true), TemplateNotFound);
    EXPECT_THROW(TemplateFactory::uniqueWithDestroy("Templates/None", nullptr, true),
                 TemplateNotFound);
    // The same count as before shows that none of the three calls left a half-made object.
    EXPECT_EQ(engine.objectCount(), before);
}

TEST_F(TemplateFactoryTest, RelationLoaderTakesItsObjectsAlongWhenDestroyed) {
    platform::Template shared{"Shared", nullptr};
    auto& existing = TemplateFactory::clone(shared, std::nullopt, nullptr, true, true);
    auto& host = engine.createObject("Host");
    // No Panel exists yet, so the loader makes that one, while Shared is already in the scene and
    // is reused.
    auto& loader = host.addComponent<UniqueRelationObjectLoader>(
        std::vector<const platform::Template*>{&panel, &shared});
    ASSERT_EQ(loader.Objects().size(), 2u);
    EXPECT_EQ(loader.Objects()[1].get(), &existing);  // found, not made
    platform::Handle<platform::GameObject> made = loader.Objects()[0];
    engine.destroy(host);
    frame();
    frame();
    EXPECT_FALSE(made);
    // Zero means that the object the loader merely found went with the host too, not just the one
    // it made.
    EXPECT_EQ(engine.objectCount(), 0u);

    auto& plain = engine.createObject("Plain");
    plain.addComponent<UniqueObjectLoader>(std::vector<const platform::Template*>{&panel});
    engine.destroy(plain);
    frame();
    EXPECT_NE(engine.find("Panel"), nullptr);  // the plain loader leaves them be
}

}  // namespace
}  // namespace Corvane::Runtime::Utils
