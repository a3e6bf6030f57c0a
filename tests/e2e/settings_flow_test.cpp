// The player's own page, played end to end: the volumes kept across a restart, unlinking and
// the question at the next start, deleting the account (on the server and on the device), and
// keeping a wallpaper in the pictures folder.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/screens/settings/settings_texts.h"
#include "app/screens/thame_menu/thame_menu_ui.h"
#include "app/screens/thame_menu/wallpaper_keeper.h"
#include "app/state/gv.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/media/sound_player.h"
#include "platform/net/asset_bundle.h"
#include "platform/pictures/pictures_folder.h"
#include "platform/render/image_codec.h"
#include "server/test_client.h"
#include "tests/e2e/player.h"

namespace Pallix::E2e {
namespace {

namespace Texts = SettingsTexts;

constexpr const char* kSettingsButton = "MainMenu/Header/settings";
// A button inside the page stands for the whole page: toSettings waits for it.
constexpr const char* kScreen = "Settings/About/Licences";
constexpr const char* kMusic = "Settings/Sound/MusicVolume";
constexpr const char* kMusicValue = "Settings/Sound/MusicValue";
constexpr const char* kEffectsValue = "Settings/Sound/EffectsValue";
constexpr const char* kMute = "Settings/Sound/Mute";
constexpr const char* kStatus = "Settings/Account/Status";
constexpr const char* kLink = "Settings/Account/Link";
constexpr const char* kDelete = "Settings/Account/Delete";
constexpr const char* kSave = "ThameMenu/wallpaperRoot/Save";

// One number the server's database answers with.
std::int64_t scalar(const LocalServer& server, const char* sql) {
    sqlite3* db = nullptr;
    const std::string file = (server.dataDir() / "pallix.db").string();
    // Stays -1 when the file does not open, the query fails or no row comes back, so a failure is
    // never mistaken for a count of 0.
    std::int64_t value = -1;
    // Read-only, so a missing database is not created by the check and the server's data is not
    // changed by it.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    // A failed open can still leave a handle to release, so the close stands outside the check;
    // closing null does nothing.
    sqlite3_close(db);
    return value;
}

// The named picture as the cached bundle holding it decodes, read from the device's cache
// apart from the app.
platform::render::Image cachedPicture(const Device& device, const std::string& asset) {
    // Takes the first bundle that opens and contains the asset, in whatever order the directory
    // lists them, so the asset's name should be in one bundle only.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(device.cacheDir())) {
        if (entry.path().extension() != ".bundle") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto opened = platform::net::AssetBundle::open(std::move(bytes));
        if (!opened.bundle || !opened.bundle->contains(asset)) continue;
        return platform::render::decodeImage(opened.bundle->loadAsset(asset)->bytes());
    }
    // The test goes on with an empty image, so the caller's comparisons may fail as well.
    ADD_FAILURE() << "no cached bundle holds " << asset;
    return {};
}

void toSettings(Player& player) {
    auto& d = player.driver();
    // Works from the start of the app or from the main menu. On the main menu toMainMenu must not
    // run again, since it would wait for startup dialogs that are already answered.
    if (!player.active(Paths::Banner1)) player.toMainMenu();
    d.tap(kSettingsButton);
    d.waitFor(kScreen, 60);
    d.advance(0.5);
}

// The first start's question answered Yes, and the sign-in sheet's sign-in.
void acceptLinking(Player& player) {
    // Ends on the main menu with the first banner up, so a toSettings that follows goes straight
    // to the settings button.
    auto& d = player.driver();
    player.passStartup();
    player.answer("データ連携", Paths::DialogYes);
    d.waitFor("GameServicesSignIn/Panel/SignIn", 10);
    d.advance(0.5);
    d.tap("GameServicesSignIn/Panel/SignIn");
    d.waitFor(Paths::Banner1, 60);
    d.advance(0.5);
}

// Two apps run one after the other on the same server and device. The first is destroyed at the
// end of its block, so the values the second shows can't come from the first one's memory.
TEST(SettingsFlow, VolumesAndMuteAreAppliedAtOnceAndKeptAcrossARestart) {
    LocalServer server;
    Device device;
    {
        Player player(server, device, "SettingsFlow.Sound");
        player.play([&] {
            auto& d = player.driver();
            toSettings(player);
            d.expectText(kMusicValue, "60%");
            d.expectText(kEffectsValue, "80%");
            d.expectText(kMute, Texts::MuteOff);
            player.shot("01_settings");
            d.tap(kMusic);  // the middle of the track
            // The tap lands halfway along the track, which gives 50% here and 0.5 in the mixer
            // below.
            d.expectText(kMusicValue, "50%");
            d.tap(kMute);
            d.expectText(kMute + std::string("/Label"), Texts::MuteOn);
            // The mixer has them at once.
            auto& mixer = player.app().engine().service<platform::media::SoundPlayer>();
            EXPECT_FLOAT_EQ(mixer.musicVolume(), 0.5f);
            EXPECT_TRUE(mixer.muted());
            player.shot("02_sound_changed");
            d.tap("Settings/About/Licences");
            d.advance(0.2);
            // One known library name is enough to show that the list was filled.
            EXPECT_NE(player.text("Settings/LicencePanel/Sheet/List").find("SDL "),
                      std::string::npos)
                << player.text("Settings/LicencePanel/Sheet/List");
            player.shot("03_licences");
            d.tap("Settings/LicencePanel/Sheet/Close");
            d.advance(0.2);
            EXPECT_FALSE(player.active("Settings/LicencePanel"));
            d.tap("Settings/back");
            d.waitFor(Paths::Banner1, 60);
            d.advance(0.6);
            player.shot("04_main_menu_with_settings");
        });
    }
    // A new app on the same device, which stands for the restart.
    Player again(server, device, "SettingsFlow.SoundAgain");
    again.play([&] {
        auto& d = again.driver();
        toSettings(again);
        d.expectText(kMusicValue, "50%");
        // The effects volume was not touched, so it must still be 80% beside the changed music
        // volume.
        d.expectText(kEffectsValue, "80%");
        d.expectText(kMute + std::string("/Label"), Texts::MuteOn);
    });
}

// Links the account on the first start, unlinks it on the settings page, then starts a second app
// on the same device to see the question asked again.
TEST(SettingsFlow, UnlinkingSetsTheConsentBackAndTheNextStartAsksAgain) {
    LocalServer server;
    Device device;
    {
        Player player(server, device, "SettingsFlow.Unlink");
        player.play([&] {
            auto& d = player.driver();
            acceptLinking(player);
            toSettings(player);
            // This ending and the one looked for after unlinking differ, and neither text contains
            // the other, so each check matches only its own state.
            EXPECT_NE(player.text(kStatus).find("と連携しています"), std::string::npos)
                << player.text(kStatus);
            d.expectText(kLink + std::string("/Label"), Texts::Unlink);
            player.shot("01_linked");
            d.tap(kLink);
            d.waitFor(Paths::Dialog, 10);
            d.advance(0.4);
            d.expectText(Paths::DialogCaption, Texts::UnlinkCaption);
            player.shot("02_unlink_question");
            d.tap(Paths::DialogYes);
            d.advance(0.4);
            EXPECT_NE(player.text(kStatus).find("と連携していません"), std::string::npos)
                << player.text(kStatus);
            d.expectText(kLink + std::string("/Label"), Texts::Link);
            player.shot("03_unlinked");
        });
    }
    Player again(server, device, "SettingsFlow.UnlinkAgain");
    again.play([&] {
        again.passStartup();
        // The question comes back; answered No, the player is still the same one.
        again.declineLinking();
        again.driver().waitFor(Paths::Banner1, 60);
    });
    // Counted over both starts: a second entry would mean that the second start had made a new
    // player.
    EXPECT_EQ(server.logCount("first=true"), 1) << server.log();
}

// Draws cards first so that there is something to erase, backs out at each of the two questions,
// then deletes for real. After the moves, the server's log, its database and direct requests with
// the old session show what is left of the player.
TEST(SettingsFlow, DeletingTheAccountErasesItOnTheServerAndStartsANewPlayer) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    std::string oldSession;
    Player player(server, device, "SettingsFlow.Delete");
    player.play([&] {
        auto& d = player.driver();
        player.toThame(1);
        player.drawTen();
        player.waitForResults();
        player.closeResults();
        d.tap(Paths::Back);
        d.waitFor(Paths::Banner1, 60);
        d.advance(0.5);
        // Ten cards cost ten coins, 30 - 10 = 20, so the full 30 further down can't belong to the
        // old player.
        d.expectText(Paths::Coin, "20 / 30");
        // Kept now because the app holds a different session after the deletion, and the requests
        // at the end need the old one.
        oldSession = gv::SessionId();
        // A failed ASSERT leaves only this lambda, so the checks after play still run.
        ASSERT_FALSE(oldSession.empty());
        // SUM over no rows is NULL, which SQLite reads as 0, so a draw that was not booked gives 0
        // here instead of 10.
        ASSERT_EQ(scalar(server, "SELECT SUM(count) FROM cards WHERE player_id = 1"), 10);

        toSettings(player);
        d.tap(kDelete);
        d.waitFor(Paths::Dialog, 10);
        d.advance(0.4);
        player.shot("01_delete_warning");
        // Either question answered No keeps everything.
        EXPECT_EQ(player.answer(Texts::DeleteCaption, Paths::DialogNo), Texts::DeleteWarning);
        d.tap(kDelete);
        player.answer(Texts::DeleteCaption, Paths::DialogYes);
        d.waitFor(Paths::Dialog, 10);
        d.advance(0.4);
        player.shot("02_delete_confirm");
        EXPECT_EQ(player.answer(Texts::DeleteConfirmCaption, Paths::DialogNo),
                  Texts::DeleteConfirm);
        // Both refusals are behind us and the server has seen no request: it may be sent only
        // after the second Yes.
        EXPECT_EQ(server.logCount("endpoint=DeleteAccount"), 0);

        d.tap(kDelete);
        player.answer(Texts::DeleteCaption, Paths::DialogYes);
        player.answer(Texts::DeleteConfirmCaption, Paths::DialogYes);
        // This wait is longer than those for the questions because the server has to answer before
        // the dialog can come.
        d.waitFor(Paths::Dialog, 60);
        d.advance(0.4);
        d.expectText(Paths::DialogCaption, Texts::DeletedCaption);
        player.shot("03_deleted");
        d.tap(Paths::DialogOk);
        d.advance(0.4);  // its closing, so that the next wait is for the next dialog

        // A new player: the first start's question, full coins, nothing collected.
        player.passStartup();
        player.declineLinking();
        d.waitFor(Paths::Banner1, 60);
        d.advance(0.5);
        d.expectText(Paths::Coin, "30 / 30");
        EXPECT_NE(gv::SessionId(), oldSession);
    });

    EXPECT_EQ(server.logCount("event=erase player=1 by=player"), 1) << server.log();
    // Adds up the player's rows in five tables. Counts can't be negative, so a sum of 0 means that
    // each table is empty of them, and a failed query gives -1 and fails the check too.
    const char* rowsOfTheOldPlayer =
        "SELECT (SELECT COUNT(*) FROM players WHERE id = 1) + "
        "(SELECT COUNT(*) FROM sessions WHERE player_id = 1) + "
        "(SELECT COUNT(*) FROM cards WHERE player_id = 1) + "
        "(SELECT COUNT(*) FROM thame_draws WHERE player_id = 1) + "
        "(SELECT COUNT(*) FROM draws WHERE player_id = 1)";
    EXPECT_EQ(scalar(server, rowsOfTheOldPlayer), 0);
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM players"), 1);  // the new one

    // The old session: refused like an unknown one, and a repeated delete answered the same.
    pallix::server::TestClient client(server.port(), server.certificate(), PALLIX_E2E_RESOURCES);
    // A reply without an inner part becomes -1, which matches neither of the codes expected below,
    // 0 and 10.
    const auto code = [](const pallix::server::TestReply& reply) {
        return reply.inner ? reply.inner->find("ResultCode")->asInteger() : -1;
    };
    EXPECT_EQ(code(client.call("Draw",
                               platform::json::Object{{"Thame", "74c8c73b74005cb2bb1d2f78304f565d"},
                                                      {"DrawType", 1}},
                               oldSession)),
              10);
    // The erased session gets 0 for a repeated delete, while a session that never existed gets 10,
    // so the server must still tell the two apart.
    EXPECT_EQ(code(client.call("DeleteAccount", platform::json::Object{}, oldSession)), 0);
    EXPECT_EQ(code(client.call("DeleteAccount", platform::json::Object{}, "not-a-session")), 10);
}

// Saves a drawn wallpaper through the viewer and compares the file, pixel by pixel, with the
// picture decoded straight from the cached bundle.
TEST(SettingsFlow, AnOwnedWallpaperIsKeptInThePicturesFolderAsTheBundleHasIt) {
    LocalServer server({.rules = PlainDraws});
    Device device;
    platform::testing::TempDir pictures("pallix-e2e-pictures");
    // Set before the app starts, so that the saved picture lands in the temporary folder and not
    // among the user's own pictures.
    platform::pictures::PicturesFolder::setOverride(pictures.path());
    Player player(server, device, "SettingsFlow.Keep");
    player.play([&] {
        auto& d = player.driver();
        player.toThame(1);
        player.drawTen();
        player.waitForResults();
        player.closeResults();
        int owned = 0, locked = 0;
        // The conditional picks which variable takes k, so each ends at the highest icon of its
        // kind, or at 0 if there is none. Ten cards unlock between 1 and 10 of the 30 icons, so
        // both kinds should be found.
        for (int k = 1; k <= 30; ++k)
            (player.active(Paths::icon(k) + "/Cover") ? locked : owned) = k;
        ASSERT_TRUE(owned > 0 && locked > 0) << player.app().tree();

        // A locked card opens no viewer, and the keeper refuses it anyway.
        d.tap(Paths::icon(locked));
        d.advance(0.4);
        EXPECT_FALSE(player.active(Paths::ViewerRoot));
        WallpaperKeeper* keeper =
            ThameMenuUI::Instance ? ThameMenuUI::Instance->keeper.get() : nullptr;
        ASSERT_NE(keeper, nullptr);
        // Cards count from 0 here and icons from 1: icon 7 is card 6.
        keeper->Card(locked - 1);
        // Asks for the button's own flag, because with the viewer closed the button would be out
        // of sight whatever the keeper decided.
        EXPECT_FALSE(keeper->Save->gameObject().activeSelf());

        d.tap(Paths::icon(owned));
        d.advance(0.4);
        d.expectActive(kSave);
        player.shot("01_viewer_with_save");
        d.tap(kSave);
        d.waitFor(Paths::Dialog, 60);
        d.advance(0.4);
        d.expectText(Paths::DialogCaption, WallpaperKeeper::SavedCaption);
        player.shot("02_saved");
        // The theme counts from 1 and the card from 0, so icon 7 of this theme is PictureName(1,
        // 6).
        const auto file =
            pictures.path() / "Pallix" / (WallpaperKeeper::PictureName(1, owned - 1) + ".png");
        EXPECT_NE(player.text(Paths::DialogMessage).find(file.string()), std::string::npos)
            << player.text(Paths::DialogMessage);
        d.tap(Paths::DialogOk);
        d.advance(0.4);
        d.expectActive(Paths::Viewer);  // saving leaves the viewer open

        // The bundle names its wallpapers by the icon's number, so owned is used here without the
        // - 1.
        const platform::render::Image bundled =
            cachedPicture(device, "Wallpaper_" + std::to_string(owned));
        const platform::render::Image saved = platform::render::loadImage(file);
        EXPECT_EQ(saved.width, bundled.width);
        EXPECT_EQ(saved.height, bundled.height);
        // Decoded pixels are compared, not file bytes, since the same picture can be encoded in
        // different ways.
        EXPECT_TRUE(saved.rgba == bundled.rgba);
    });
    // The override would otherwise outlast this test and its folder. A failed move or ASSERT ends
    // only the lambda, so this line is still reached.
    platform::pictures::PicturesFolder::setOverride({});
}

}  // namespace
}  // namespace Pallix::E2e
