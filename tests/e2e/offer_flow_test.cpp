// Coins and videos end to end: too few coins with and without a video ready, the free draw
// after a watched video, and a video closed before its end.
#include <string>

#include <gtest/gtest.h>

#include "platform/ads/rewarded_video_sdk.h"
#include "tests/e2e/player.h"

namespace Pallix::E2e {
namespace {

// A ten-card draw costs 10 coins, so 5 cannot pay for one; with the bonus chance at 0, the free
// draw gives exactly ten cards.
constexpr const char* kFewCoins = R"({"InitialCoin": 5, "SecretChance": 0, "BonusChance": 0})";
constexpr const char* kFreeOffer =
    "動画を視聴することで10枚カードを\nドローできます。\n視聴しますか？";
// Differs from kFreeOffer only in its first sentence, which is how the tests tell an offer made
// for lack of coins from one made by the free-draw button.
constexpr const char* kCoinOffer =
    "コインが足りません。\n動画を視聴することで10枚カードを\nドローできます。\n視聴しますか？";

// Returns the service's own settings by reference, so what a test assigns takes effect in the
// running app; the tests do so before play().
platform::ads::AdSettings& ads(Player& player) {
    return player.app().engine().service<platform::ads::RewardedVideoSdk>().settings();
}

// Frames until the free-draw button follows a ready video.
void waitForVideo(Player& player) {
    // Steps the app's clock by 0.25 s for at most 30 s, which is 120 steps. The theme screen must
    // be open already, since the button is read from it.
    auto& d = player.driver();
    for (double t = 0; t < 30 && !player.draw().drawFreeTen->interactable; t += 0.25)
        d.advance(0.25);
    // A failed ASSERT leaves only this helper; the calling test goes on to its next step.
    ASSERT_TRUE(player.draw().drawFreeTen->interactable) << player.app().tree();
}

TEST(OfferFlow, TooFewCoinsWithoutAVideoSaysSoAndDrawsNothing) {
    LocalServer server({.rules = kFewCoins});
    Device device;
    Player player(server, device, "OfferFlow.NoVideo");
    // Without a connection no video becomes ready, so the free-draw button stays disabled and the
    // dialog has nothing to offer.
    ads(player).connectFails = true;
    player.play([&] {
        player.toThame(1);
        EXPECT_FALSE(player.draw().drawFreeTen->interactable);
        player.driver().tap(Paths::DrawTen);
        player.driver().waitFor(Paths::Dialog, 30);
        player.driver().advance(0.4);
        player.shot("01_not_enough_coins");
        EXPECT_EQ(player.answer("", Paths::DialogOk), "コインが足りません。");
        EXPECT_FALSE(player.draw().IsDraw());
        player.driver().expectText(Paths::Total, "0枚");
        // The refused draw leaves the 5 coins as they were.
        player.driver().expectText(Paths::Coin, "05 / 30");
    });
}

TEST(OfferFlow, TooFewCoinsWithAVideoReadyOffersItAndDrawsForFreeAfterIt) {
    LocalServer server({.rules = kFewCoins});
    Device device;
    Player player(server, device, "OfferFlow.CoinOffer");
    // Nothing below taps the player shut, so it has to close by itself when the video ends.
    ads(player).playerClosesAtEnd = true;
    player.play([&] {
        player.toThame(1);
        waitForVideo(player);
        player.driver().tap(Paths::DrawTen);
        player.driver().waitFor(Paths::Dialog, 30);
        player.driver().advance(0.4);
        player.shot("01_coin_offer");
        EXPECT_EQ(player.answer("", Paths::DialogYes), kCoinOffer);
        player.driver().waitFor(Paths::DrawAnimation, 60);
        player.waitForResults();
        player.driver().expectText(Paths::Total, "10枚");
        // Still 5 coins after ten cards: the video paid for the draw.
        player.driver().expectText(Paths::Coin, "05 / 30");
    });
    // One request comes from the tap that the coins could not cover, the other from the free draw
    // after the video.
    EXPECT_EQ(server.logCount("endpoint=Draw"), 2) << server.log();
}

TEST(OfferFlow, TheFreeDrawButtonDrawsTenAfterAWatchedVideo) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "OfferFlow.FreeDraw");
    ads(player).playerClosesAtEnd = true;
    player.play([&] {
        player.toThame(1);
        waitForVideo(player);
        player.shot("01_free_draw_ready");
        player.driver().tap(Paths::DrawFreeTen);
        player.driver().waitFor(Paths::Dialog, 10);
        player.driver().advance(0.4);
        player.shot("02_free_offer");
        // The player holds 30 coins here, so the message must come without the sentence about
        // lacking coins.
        EXPECT_EQ(player.answer("", Paths::DialogYes), kFreeOffer);
        // Lets the video run for a moment so that the screenshot shows it playing.
        player.driver().advance(2.0);
        player.shot("03_video");
        player.driver().waitFor(Paths::DrawAnimation, 60);
        player.waitForResults();
        player.driver().expectText(Paths::Total, "10枚");
        // Free: the coins stay.
        player.driver().expectText(Paths::Coin, "30 / 30");
    });
}

TEST(OfferFlow, AVideoClosedEarlyShowsTheFailureAndDrawsNothing) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "OfferFlow.ClosedEarly");
    ads(player).playerClosesEarly = true;
    // One second in is before the end of the video, so it does not count as watched.
    ads(player).closeEarlyAfterSeconds = 1;
    player.play([&] {
        player.toThame(1);
        waitForVideo(player);
        player.driver().tap(Paths::DrawFreeTen);
        player.answer("", Paths::DialogYes, 10);
        // This is the second dialog: the offer was accepted just above, and the failure notice
        // follows once the player has closed.
        player.driver().waitFor(Paths::Dialog, 30);
        player.driver().advance(0.4);
        player.shot("01_video_failed");
        EXPECT_EQ(player.answer("エラー", Paths::DialogOk), "動画視聴に失敗しました");
        EXPECT_FALSE(player.draw().IsDraw());
        player.driver().expectText(Paths::Total, "0枚");
    });
    // The free-draw button sends no draw request ahead of the video, so an unfinished one leaves
    // none in the log.
    EXPECT_EQ(server.logCount("endpoint=Draw"), 0) << server.log();
}

}  // namespace
}  // namespace Pallix::E2e
