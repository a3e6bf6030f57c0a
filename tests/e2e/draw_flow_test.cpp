// The draw sequences end to end, with server rules that make each answer certain: bonus cards,
// the secret card, a card drawn twice, the completing draw with its movie, and the wallpaper
// viewer kept shut while a draw runs.
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/screens/draw/card_number_tag.h"
#include "app/screens/thame_menu/thame_menu_ui.h"
#include "tests/e2e/player.h"

namespace Pallix::E2e {
namespace {

struct Sequence {
    const char* name;
    const char* rules;
    int cards;
    const char* extra;  // the extra animation under shakeLayer, or ""
};

void PrintTo(const Sequence& s, std::ostream* out) {
    *out << s.name;
}

class DrawSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(DrawSequences, PlayTheirExtraAnimationAndShowEveryCard) {
    const Sequence& s = GetParam();
    LocalServer server({.rules = s.rules});
    Device device;
    Player player(server, device, std::string("DrawSequences.") + s.name);
    player.play([&] {
        auto& d = player.driver();
        player.toThame(1);
        player.drawTen();
        d.advance(1.2);
        player.shot("01_draw");
        // The number each reveal shows, by the place its card takes in the results.
        std::vector<std::pair<std::size_t, std::string>> revealed;
        const auto tagOf = [&](const std::string& reveal) {
            return player.text("ThameMenu/shakeLayer/" + reveal + "/Card/Front/NumberPlate/Number");
        };
        if (*s.extra) {
            const std::string extra = std::string("ThameMenu/shakeLayer/") + s.extra;
            if (s.cards > 10) {
                // The bonus pause: the results so far behind an invisible guard that takes taps.
                d.waitFor(Paths::Panel, 10);
                d.advance(0.2);
                d.expectActive(Paths::ClickGuard);
                EXPECT_EQ(player.results().size(), 10u);
                player.shot("02_bonus_pause");
            }
            d.waitFor(extra, 10);
            // The card has turned over by then.
            d.advance(s.cards > 10 ? 1.5 : 2.1);
            player.shot("03_" + std::string(s.extra));
            revealed.emplace_back(s.cards > 10 ? 10 : 9, tagOf(s.extra));
            if (s.cards == 12) {
                d.waitFor("ThameMenu/shakeLayer/Bonus12", 10);
                d.advance(1.5);
                player.shot("04_Bonus12");
                revealed.emplace_back(11, tagOf("Bonus12"));
            }
        }
        player.waitForResults();
        d.advance(0.3);
        player.shot("05_results");
        EXPECT_EQ(player.results().size(), static_cast<std::size_t>(s.cards));
        for (const auto& card : player.results()) {
            // Each at the size of its node, not the full-size wallpaper scaled at every paint.
            ASSERT_TRUE(card.picture) << "card " << card.name;
            EXPECT_EQ(card.picture->width, 220) << "card " << card.name;
            EXPECT_EQ(card.picture->height, 391) << "card " << card.name;
        }
        for (const auto& [place, tag] : revealed) {
            ASSERT_LT(place, player.results().size());
            EXPECT_EQ(tag, CardNumberTag(std::stoi(player.results()[place].name))) << place;
        }
        d.expectText(Paths::Total, std::to_string(s.cards) + "枚");
        if (std::string(s.extra) == "Secret") {
            // The secret card is the theme's last and comes tenth.
            EXPECT_EQ(player.results()[9].name, "30");
        }
        EXPECT_FALSE(player.active(Paths::ClickGuard));
        player.closeResults();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DrawSequences,
    ::testing::Values(Sequence{"Ten", PlainDraws, 10, ""},
                      Sequence{"Secret", R"({"SecretChance": 1, "BonusChance": 0})", 10, "Secret"},
                      Sequence{"Eleven",
                               R"({"SecretChance": 0, "BonusChance": 1, "SecondBonusChance": 0})",
                               11, "Bonus11"},
                      Sequence{"Twelve",
                               R"({"SecretChance": 0, "BonusChance": 1, "SecondBonusChance": 1})",
                               12, "Bonus11"}),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

TEST(DrawFlow, ACardDrawnTwiceIsNewOnceAndCountsEveryCopy) {
    // Only cards 1 and 2 can come: ten cards hold repeats.
    LocalServer server(
        {.rules = R"({"RareCount": 27, "RareWeight": 0, "SecretChance": 0, "BonusChance": 0})"});
    Device device;
    Player player(server, device, "DrawFlow.Repeats");
    player.play([&] {
        player.toThame(1);
        player.drawTen();
        player.waitForResults();
        player.shot("01_results");
        std::map<std::string, int> copies;
        for (const auto& shown : player.results()) {
            EXPECT_EQ(shown.isNew, copies[shown.name] == 0) << "card " << shown.name;
            ++copies[shown.name];
        }
        player.closeResults();
        for (const auto& [name, count] : copies)
            player.driver().expectText(Paths::icon(std::stoi(name)) + "/**/DrawCount",
                                       std::string("x").append(std::to_string(count)));
        player.drawTen();
        player.waitForResults();
        for (const auto& shown : player.results())
            EXPECT_FALSE(shown.isNew) << "card " << shown.name << " was owned already";
    });
}

TEST(DrawFlow, TheCompletingDrawPlaysTheMovieBeforeTheCards) {
    // A theme of two cards, the second the secret one: the first draw completes it.
    LocalServer server(
        {.rules = R"({"CardCount": 2, "RareCount": 0, "SecretChance": 1, "BonusChance": 0})"});
    Device device;
    Player player(server, device, "DrawFlow.Complete");
    player.play([&] {
        auto& d = player.driver();
        player.toThame(1);
        // The screen shows the theme's two icons only.
        d.expectActive(Paths::icon(2));
        EXPECT_FALSE(player.active(Paths::icon(3)));
        player.drawTen();
        d.expectActive(Paths::Movie);
        d.advance(1.0);
        player.shot("01_movie");
        // The movie plays to its end; the first tap after that closes it.
        const double until = d.elapsedSeconds() + 60;
        while (player.active(Paths::Movie) && d.elapsedSeconds() < until) {
            d.advance(1.0);
            d.tap(Paths::Movie);
        }
        EXPECT_FALSE(player.active(Paths::Movie));
        // The cards were shown beneath it and are booked.
        for (double t = 0; t < 30 && player.text(Paths::Total) != "10枚"; t += 0.5)
            d.advance(0.5);
        d.expectText(Paths::Total, "10枚");
    });
}

TEST(DrawFlow, NoWallpaperOpensWhileADrawRuns) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    Player player(server, device, "DrawFlow.ViewerShut");
    player.play([&] {
        auto& d = player.driver();
        player.toThame(1);
        player.drawTen();
        player.waitForResults();
        const std::string card = player.results().front().name;
        player.closeResults();
        const std::string icon = Paths::icon(std::stoi(card));
        player.drawTen();
        d.advance(0.5);
        d.tapNow(icon);
        ThameMenuUI::Instance->ShowWallpaper(icon);
        d.advance(0.5);
        EXPECT_FALSE(player.active(Paths::ViewerRoot));
        EXPECT_FALSE(ThameMenuUI::Instance->IsShow());
        player.waitForResults();
        player.closeResults();
        // Afterwards it opens.
        d.tap(icon);
        d.advance(0.5);
        d.expectActive(Paths::Viewer);
    });
}

}  // namespace
}  // namespace Pallix::E2e
