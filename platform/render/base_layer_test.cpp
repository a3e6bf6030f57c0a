// The cached bottom layer, on both backends: made once what lies beneath stands still, copied
// where the damage is, painted again and stored only where something inside it changed; every
// frame held against a full repaint of the same tree.
#include "platform/render/base_layer.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/painter.h"
#include "platform/render/render_service.h"
#include "platform/render/render_test_support.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"

namespace platform::render {
namespace {

class BaseLayerTest : public ::testing::TestWithParam<TestBackend> {
  protected:
    void SetUp() override {
        openBackend(render, GetParam());
        render.setRepaintCheck(true);
        canvas.addComponent<ui::Canvas>();
        // A picture with detail under a translucent shade, a panel on a soft shadow, a label.
        auto picture = std::make_shared<Image>();
        picture->resize(270, 480);
        for (std::size_t i = 0; i < picture->rgba.size(); ++i)
            picture->rgba[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 13 + i / 1080);
        GameObject& backdrop = engine.createObject("Backdrop", &canvas);
        backdrop.addComponent<ui::RectTransform>().stretch();
        backdrop.addComponent<ui::Image>().sprite = picture;
        shade = &object("Shade", {0, 0, 1080, 1920});
        shade->addComponent<ui::Image>().color = ui::Color::black(110);
        panel = &object("Panel", {140, 500, 800, 600});
        auto& shadow = panel->addComponent<ui::Shadow>();
        shadow.color = ui::Color::black(160);
        shadow.blur = 24;
        shadow.cornerRadius = 40;
        auto& plate = panel->addComponent<ui::Image>();
        plate.color = {240, 236, 228, 255};
        plate.cornerRadius = 40;
        label = &object("Label", {40, 40, 720, 120}, panel).addComponent<ui::Text>();
        label->text = "テーマ 01";
        label->color = {40, 40, 40, 255};
        dot = &object("Dot", {100, 1500, 60, 60});
        dot->addComponent<ui::Image>().color = {255, 200, 0, 230};
    }
    GameObject& object(const char* name, const Rect& rect, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent ? parent : &canvas);
        o.addComponent<ui::RectTransform>().place(rect);
        return o;
    }
    // A frame in which the dot moves on (an animation over the rest), held against a full
    // repaint unless told not to (the screenshot throws on a difference).
    void frame(bool check = true) {
        dotX_ = dotX_ >= 900 ? 100 : dotX_ + 7;
        dot->getComponent<ui::RectTransform>()->place({dotX_, 1500, 60, 60});
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
        if (check) render.screenshot();
    }
    // The frames it takes what stands still to be cached, and one more.
    void settle(int frames = BaseLayer::kQuietFrames + 2) {
        for (int i = 0; i < frames; ++i)
            frame(false);
        frame();
    }
    const PaintStats& stats() { return render.painter()->lastFrame(); }

    ManualClock clock;
    Engine engine{clock};
    RenderService& render = engine.service<RenderService>();
    GameObject& canvas = engine.createObject("Canvas");
    GameObject* shade = nullptr;
    GameObject* panel = nullptr;
    ui::Text* label = nullptr;
    GameObject* dot = nullptr;
    float dotX_ = 100;
};

TEST_P(BaseLayerTest, WhatStandsStillIsCopiedWhereSomethingAboveItMoves) {
    settle();
    ASSERT_GT(stats().layerEntries, 0);
    // The dot alone moves: its old and new places come from the layer, and nothing else.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(stats().layerStoredPixels, 0);
        EXPECT_GT(stats().layerCopiedPixels, 0);
        EXPECT_LE(stats().layerCopiedPixels, stats().damagedPixels);
        EXPECT_LT(stats().paintedPixels, 3 * stats().damagedPixels);
    }
    // Everything damaged, the layer standing: one copy of it and the dot.
    render.painter()->repaintAll();
    frame();
    EXPECT_EQ(stats().layerCopiedPixels, 1080 * 1920);
    EXPECT_EQ(stats().layerStoredPixels, 0);
    EXPECT_LE(stats().drawCalls, 2);
    // The canvas lost: the layer goes with it and is made again once things stand.
    render.painter()->invalidate();
    frame();
    EXPECT_EQ(stats().layerCopiedPixels, 0);
}

TEST_P(BaseLayerTest, AChangeInsideTheLayerIsPaintedAndStoredThereOnly) {
    settle();
    const int entries = stats().layerEntries;
    ASSERT_GT(entries, 0);
    // The label's text changes once: stored in its rectangle, the layer kept.
    label->text = "テーマ 02";
    frame();
    EXPECT_EQ(stats().layerEntries, entries);
    EXPECT_GT(stats().layerStoredPixels, 0);
    EXPECT_LT(stats().layerStoredPixels, 800 * 600);
    // Then a veil passes over it: what is copied is the new text (the check holds it).
    GameObject& veil = object("Veil", {150, 520, 700, 200});
    veil.addComponent<ui::Image>().color = ui::Color::black(60);
    frame();
    EXPECT_GT(stats().layerCopiedPixels, 700 * 200);
    EXPECT_EQ(stats().layerStoredPixels, 0);
}

TEST_P(BaseLayerTest, AChangeHiddenUnderAPictureAboveTheLayerIsStoredOnceItShows) {
    settle();
    // An opaque picture over the panel, above the layer: what changes beneath it is not painted.
    GameObject& cover = object("Cover", {60, 420, 960, 780});
    auto green = std::make_shared<Image>();
    green->resize(88, 70);
    for (std::size_t i = 0; i < green->rgba.size(); ++i)
        green->rgba[i] = i % 4 == 1 ? 160 : i % 4 == 3 ? 255 : 20;
    cover.addComponent<ui::Image>().sprite = green;
    frame();
    panel->getComponent<ui::Image>()->color = {200, 40, 40, 255};
    frame();
    EXPECT_EQ(stats().layerStoredPixels, 0);
    // The cover goes: the panel's new colour is painted and stored, and copied after that.
    engine.destroy(cover);
    frame();
    EXPECT_GT(stats().layerStoredPixels, 0);
    GameObject& veil = object("Veil", {150, 520, 700, 200});
    veil.addComponent<ui::Image>().color = ui::Color::black(60);
    frame();
    EXPECT_GT(stats().layerCopiedPixels, 700 * 200);
}

TEST_P(BaseLayerTest, ABusyNodeLeavesTheLayerAndAStillOneJoinsIt) {
    settle();
    const int entries = stats().layerEntries;
    ASSERT_GT(entries, 0);
    // The shade, near the bottom, starts to pulse: the layer is made anew beneath it.
    for (int i = 0; i < BaseLayer::kBusyChanges + 1; ++i) {
        shade->getComponent<ui::Image>()->color =
            ui::Color::black(static_cast<std::uint8_t>(100 + i));
        frame();
    }
    EXPECT_LT(stats().layerEntries, entries);
    EXPECT_GT(stats().layerEntries, 0);  // the picture beneath the shade still is
    // It stops; once it has been quiet a while the layer holds it again.
    settle(64 + BaseLayer::kQuietFrames);
    EXPECT_GE(stats().layerEntries, entries);
}

INSTANTIATE_TEST_SUITE_P(Backends, BaseLayerTest,
                         ::testing::Values(TestBackend::Offscreen, TestBackend::Window),
                         backendName);

}  // namespace
}  // namespace platform::render
