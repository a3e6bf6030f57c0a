// The dialog's motion and fit, and the overlay's spinner, as drawn offscreen.
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/dialog_layout.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/ui_test_fixture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tree.h"

namespace Pallix {
namespace {

using testing::SharedUiTest;

class DialogSkinTest : public SharedUiTest {
  protected:
    // Where an object is drawn on the canvas: x0, y0, x1, y1.
    struct Bounds {
        float x0, y0, x1, y1;
        float cx() const { return (x0 + x1) / 2; }
        float cy() const { return (y0 + y1) / 2; }
    };
    // Lays the UI out afresh and takes two opposite corners of the object's quad, so the scale of
    // the opening or closing motion is included. An object not found fails the test and yields
    // zeros.
    Bounds bounds(const platform::GameObject& object) {
        for (const auto& node : platform::ui::layoutUi(engine))
            if (node.object == &object) {
                auto q = platform::ui::canvasQuad(node, node.rect);
                return {q.p[0].x, q.p[0].y, q.p[2].x, q.p[2].y};
            }
        ADD_FAILURE() << object.name() << " is not laid out";
        return {};
    }
    float panelHeight() {
        return box().gameObject().getComponent<platform::ui::RectTransform>()->sizeDelta.y;
    }
    // The argument true includes inactive objects: the spinner must be found while the overlay is
    // hidden too.
    LoadingIndicator& spinner() { return *common->getComponentInChildren<LoadingIndicator>(true); }
    std::vector<std::uint8_t> dotAlphas() {
        std::vector<std::uint8_t> alphas;
        for (auto& dot : spinner().Dots)
            alphas.push_back(dot->color.a);
        return alphas;
    }
};

TEST_F(DialogSkinTest, OpensAndClosesAboutTheMiddleOfTheScreen) {
    box().yesNo("確認", "連携しますか？", nullptr);
    // The steps add up to 0.05, 0.15 and 0.25 s of an opening that takes 0.3 s.
    for (double t : {0.05, 0.1, 0.1}) {  // a sixth, half, five sixths of the way open
        run(t);
        Bounds b = bounds(box().gameObject());
        EXPECT_NEAR(b.cx(), 540, 1);
        EXPECT_NEAR(b.cy(), 960, 1);
        EXPECT_GT(b.x1 - b.x0, DialogLayout::Width);  // still wider than at rest
    }
    run(0.2);
    Bounds open = bounds(box().gameObject());
    EXPECT_NEAR(open.x1 - open.x0, DialogLayout::Width, 0.5);
    EXPECT_GE(open.x0, 0);
    EXPECT_LE(open.x1, 1080);
    box().Yes->click();
    // Caught before the close has finished: the centre must hold while the height shrinks.
    run(0.15);
    Bounds closing = bounds(box().gameObject());
    EXPECT_NEAR(closing.cx(), 540, 1);
    EXPECT_NEAR(closing.cy(), 960, 1);
    EXPECT_LT(closing.y1 - closing.y0, open.y1 - open.y0);
}

TEST_F(DialogSkinTest, ThePanelFitsItsTextAndTheButtonsSitBeneathIt) {
    box().confirm("ERROR", "サーバーエラー", nullptr);
    run(0.4);
    const float oneLine = panelHeight();
    box().confirm("メンテナンスのお知らせ",
                  "メンテナンス中の為、\nゲームをプレイできません。\n\n 恐れ入りますが、\n"
                  "今しばらくお待ちください。",
                  nullptr);
    run(0.4);
    const float fiveLines = panelHeight();
    // Only the body differs between the two dialogs, as both have a caption and one button row, so
    // the height difference is that of the text.
    EXPECT_GT(fiveLines - oneLine, 4 * 44);  // four more lines of 44-unit text
    const Bounds message = bounds(box().Message->gameObject());
    const Bounds ok = bounds(box().OK->gameObject());
    EXPECT_GE(ok.y0, message.y1);
    EXPECT_LE(ok.y0 - message.y1, DialogLayout::Gap + 1);
    const Bounds panel = bounds(box().gameObject());
    // The panel height is rounded up to an even number, so the space beneath the button may exceed
    // 52 by one unit.
    EXPECT_NEAR(panel.y1 - ok.y1, DialogLayout::BottomPadding, 2);

    // No caption: no band, and the body moves up.
    box().yesNo("", "コインが足りません。", nullptr);
    run(0.4);
    auto* layout = box().gameObject().getComponent<DialogLayout>();
    EXPECT_FALSE(layout->Band->activeSelf());
    // Both bodies hold one line, but this one starts at 64 instead of 132 + 52 = 184, which makes
    // the panel 120 units shorter.
    EXPECT_LT(panelHeight(), oneLine);
    EXPECT_LT(bounds(box().Message->gameObject()).y0,
              bounds(box().gameObject()).y0 + DialogLayout::BandHeight);
}

TEST_F(DialogSkinTest, TheSpinnerTurnsWhileTheOverlayIsUpAndStandsStillWhileHidden) {
    loading().show();
    frame();
    const auto first = dotAlphas();
    const double firstPhase = spinner().phase();
    frame();
    EXPECT_NE(dotAlphas(), first);
    // One frame of 1/60 s advances the phase by that time's share of a full turn.
    EXPECT_NEAR(spinner().phase() - firstPhase, 1.0 / 60 / LoadingIndicator::TurnSeconds, 1e-4);
    run(0.5);
    loading().hide();
    frame();
    const double stopped = spinner().phase();
    const auto still = dotAlphas();
    run(1.3);
    // Equality is exact here: while hidden the spinner must not advance at all, and showing it
    // again continues from the same phase, not from zero or from the time passed.
    EXPECT_EQ(spinner().phase(), stopped);
    EXPECT_EQ(dotAlphas(), still);
    loading().show();  // picks up where it stopped
    frame();
    EXPECT_NEAR(spinner().phase(), stopped + 1.0 / 60, 1e-4);
}

}  // namespace
}  // namespace Pallix
