// Every text of the shared UI against what lies beneath it, at rest and while held, over the
// brightest and darkest screens a veil or plate may lie on.
#include "app/ui/ui_palette.h"

#include <gtest/gtest.h>

#include "platform/ui/contrast.h"

namespace Pallix {
namespace {

using platform::ui::Color;
using platform::ui::contrastRatio;
using platform::ui::over;

constexpr double kLegible = 4.5;

// Each text is compared with the opaque colour that finally lies behind it, so translucent plates
// are first blended over the screen. The plates are dark and their texts light, which makes a
// white screen the hardest case.
TEST(UiPaletteTest, EveryTextStandsOutFromItsBackground) {
    using namespace UiPalette;
    const Color pressed = ButtonPressedTint;
    // Black at alpha 200 over white leaves a grey of about 55, the brightest ground the loading
    // card can lie on.
    const Color veilOverWhite = over(Color::black(GuardAlpha), Color::white());
    struct Pair {
        const char* what;
        Color text, background;
    };
    // A held button multiplies label and face by the same tint, which changes their ratio, so
    // those pairs are checked separately.
    const Pair pairs[] = {
        {"caption on its band", CaptionText, Band},
        {"message on the panel", MessageText, Panel},
        {"OK and はい", PrimaryLabel, PrimaryButton},
        {"OK and はい, held", PrimaryLabel * pressed, PrimaryButton * pressed},
        {"いいえ", SecondaryLabel, SecondaryButton},
        {"いいえ, held", SecondaryLabel * pressed, SecondaryButton * pressed},
        {"Now Loading... on its card over the veil over white", LoadingText,
         over(LoadingCard, veilOverWhite)},
        {"version over a white screen", VersionText, over(VersionPlate, Color::white())},
        {"version over a pale sky", VersionText, over(VersionPlate, Color{250, 220, 200, 255})},
        {"coin board captions over white", BoardCaption, over(BoardPlate, Color::white())},
        {"coins over white", BoardCoins, over(BoardPlate, Color::white())},
        {"time to the next coin over white", BoardTime, over(BoardPlate, Color::white())},
        {"a result's number over white", NumberTagText, over(NumberTagPlate, Color::white())},
    };
    // EXPECT rather than ASSERT lets the loop go on, so one run names every failing pair with its
    // ratio.
    for (const Pair& p : pairs)
        EXPECT_GE(contrastRatio(p.text, p.background), kLegible)
            << p.what << ": " << contrastRatio(p.text, p.background);
}

}  // namespace
}  // namespace Pallix
