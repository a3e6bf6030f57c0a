/*
 * Builds the gallery's screens and shared UI once inside an engine, then describes each piece as a
 * state whose closure brings it up. Every such closure first runs one common reset, so a state
 * doesn't rely on which one came before it. The closures point at objects living in the engine and
 * are of use only as long as it lives. Playback enters a state, steps a manual clock for its
 * settling time, runs its optional second action and hands it to the caller while it is still up.
 */
#include "tools/gallery/gallery_states.h"

#include <string>

#include "app/protocol/error_handler.h"
#include "app/services/social_platform_manager.h"
#include "app/ui/common_ui.h"
#include "app/ui/message_box.h"
#include "app/ui/movie_player.h"
#include "app/ui/now_loading.h"
#include "app/ui/templates.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/video_sheet.h"
#include "platform/engine/resources.h"
#include "platform/social/account_file.h"
#include "platform/social/sign_in_sheet.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_tree.h"
#include "tools/gallery/gallery_screens.h"

namespace Pallix::Gallery {

namespace {

using platform::GameObject;

constexpr int kSdkSheetOrder = 30000;  // over the app, as the SDK puts it

// Holds bare pointers, so the texts must outlive the table and the copies that the dialog closures
// capture. `name` becomes the part of the state's name after its number.
struct Dialog {
    const char* name;
    const char* caption;
    const char* message;
    bool yesno;
};

// Keeps the built string alive for the `c_str()` stored in the `dialog_link` row. It has to stay
// above `kDialogs`, since objects at namespace scope in one file are initialised in the order they
// are written.
const std::string kLinkQuestion = SocialPlatformManager::consentQuestion();

// Every dialog the app shows, with its texts.
const Dialog kDialogs[] = {
    {"dialog_server_error", ErrorHandler::Caption, ErrorHandler::Message, false},
    {"dialog_error", "ERROR", "エラーが発生しました", false},
    {"dialog_maintenance", PipelineNotices::MaintenanceCaption, PipelineNotices::MaintenanceMessage,
     false},
    {"dialog_new_version", PipelineNotices::VersionCaption, PipelineNotices::VersionMessage, false},
    {"dialog_session", PipelineNotices::SessionCaption, PipelineNotices::SessionMessage, false},
    {"dialog_free_draw", "", "動画を視聴することで10枚カードを\nドローできます。\n視聴しますか？",
     true},
    {"dialog_no_coins_video", "",
     "コインが足りません。\n動画を視聴することで10枚カードを\nドローできます。\n視聴しますか？",
     true},
    {"dialog_no_coins", "", "コインが足りません。", false},
    {"dialog_video_failed", "エラー", "動画視聴に失敗しました", false},
    {"dialog_link", SocialPlatformManager::ConsentCaption, kLinkQuestion.c_str(), true},
    {"dialog_auth_error", SocialPlatformManager::AuthErrorCaption,
     SocialPlatformManager::AuthErrorMessage, false},
    {"dialog_startup_test", "メッセージボックステスト",
     "アプリを起動しますか？\nこれはメッセージボックスの起動テストも兼ねています。", true},
};

// Finds the object's node in a fresh layout and averages two opposite corners of its quad: (100,
// 200) and (300, 260) give (200, 230). An object without a node gets the fixed point (540, 960).
platform::Vector2 centreOf(platform::Engine& engine, const GameObject& object) {
    for (const auto& node : platform::ui::layoutUi(engine))
        if (node.object == &object) {
            auto q = platform::ui::canvasQuad(node, node.rect);
            return {(q.p[0].x + q.p[2].x) / 2, (q.p[0].y + q.p[2].y) / 2};
        }
    return {540, 960};
}

// The stand-in SDKs' own screens, put away like the app's.
void closeSdkScreens(platform::Engine& engine) {
    // A name that isn't found is skipped, so this can run with neither sheet open. A video sheet
    // is closed through its component, the other is destroyed as an object.
    for (const char* name : {"GameServicesSignIn", "RewardedVideoSheet"})
        if (GameObject* open = engine.find(name)) {
            if (auto* video = open->getComponent<platform::ads::VideoSheet>())
                video->close();
            else
                engine.destroy(*open);
        }
}

// Touches are given from the bottom-left corner, y up.
void pointer(platform::Engine& engine, bool down, platform::Vector2 canvas) {
    engine.input().setPointer(down, {canvas.x, platform::ui::kCanvasHeight - canvas.y});
}

// The result is dereferenced at once, so `path` must already be registered; `buildGallery` calls
// `registerAll` before its first use.
const platform::Template& load(std::string_view path) {
    return *platform::Resources::loadTemplate(path);
}

}  // namespace

std::vector<State> buildGallery(platform::Engine& engine, int cards) {
    UiTemplates::registerAll();
    // Without cards the screens are laid out with no pictures (quick, for tests).
    const bool drawn = cards > 0;
    const auto banners = drawn ? drawBanners() : std::vector<Picture>(8);
    std::vector<ThemeArt> themes(8);
    for (int thame = 1; thame <= 8 && drawn; ++thame)
        themes[thame - 1] = drawThemeArt(thame, cards);
    // The piece sheet below reads `icons.back()` and `extras[0]`, so both must have elements even
    // when nothing was drawn; empty pictures fill the gap.
    for (ThemeArt& art : themes) {
        art.extras.resize(2);
        if (art.icons.empty()) art.icons.resize(1);
    }
    GameObject& menu = buildMenu(engine, banners, themes[5].background);
    std::vector<GameObject*> sheets;
    for (int thame = 1; thame <= 8; ++thame)
        sheets.push_back(&buildThemeSheet(engine, thame, themes[thame - 1]));
    GameObject& pieces =
        buildPieceSheet(engine, drawn ? drawPieceArt() : PieceArt{std::vector<Picture>(8)},
                        themes[0].icons.back(), themes[4].extras[0]);
    GameObject& version = engine.instantiate(load(UiTemplates::VersionTextTemplate), &menu);
    // Has to come before any state is entered: `rest` dereferences the `Instance` pointers of the
    // message box, the loading overlay and the common UI.
    engine.instantiate(load(UiTemplates::CommonCanvasTemplate));
    // The child is kept rather than the template's root, because it is what `rest` switches off
    // and what carries the `MoviePlayer` the movie states play.
    GameObject* movie =
        engine.instantiate(load(UiTemplates::MoviePlayerTemplate)).children().front();

    std::vector<GameObject*> screens = sheets;
    screens.push_back(&menu);
    screens.push_back(&pieces);
    // Runs long after this function has returned, so the local vector and the movie pointer are
    // copied. `engine`, `menu` and `version` are themselves references to objects that outlive the
    // call, so capturing them by reference is enough.
    auto rest = [&engine, screens, &menu, &version, movie] {
        MessageBox& box = *MessageBox::Instance;
        pointer(engine, false, {20, 20});  // away from any button: lets go without a click
        closeSdkScreens(engine);
        box.deactivate();
        NowLoading::Instance->reset();
        CommonUI::Instance->disableClickGuard();
        movie->setActive(false);
        // Leaves the menu as the one active screen, which is why dialogs and overlays appear over
        // it.
        for (GameObject* s : screens)
            s->setActive(s == &menu);
        version.setActive(false);
    };
    auto dialog = [rest](const Dialog& d) {
        return [rest, d] {
            rest();
            MessageBox::Instance->show(d.caption, d.message, nullptr, d.yesno);
        };
    };
    // `rest` has just brought the menu back, so the loop must follow it. `shown` has to be one of
    // `screens`, otherwise all of them end up off.
    auto only = [rest, screens](GameObject* shown) {
        return [rest, screens, shown] {
            rest();
            for (GameObject* s : screens)
                s->setActive(s == shown);
        };
    };

    std::vector<State> states;
    auto add = [&states](std::string name, std::function<void()> enter, double settle,
                         std::function<void()> then = nullptr, double thenSeconds = 0) {
        // Numbers follow the order of the `add` calls, padded to two digits so that file names
        // sort as shown: the first state gets "01", the tenth "10". Inserting a state renumbers
        // those after it.
        const std::string number =
            (states.size() + 1 < 10 ? "0" : "") + std::to_string(states.size() + 1);
        states.push_back(
            {number + "_" + name, std::move(enter), settle, std::move(then), thenSeconds});
    };
    add(
        "main_menu_banners",
        [rest, &version] {
            rest();
            version.setActive(true);
        },
        0.3);
    for (const Dialog& d : kDialogs)
        add(d.name, dialog(d), 0.5);
    // Picked by position: row 9 is `dialog_link`. A row inserted above it shifts this index, and
    // likewise the 5 used for the held button.
    const Dialog& link = kDialogs[9];
    // A fifth of the time in: eased out, about half of the way.
    add("dialog_opening_half_way", dialog(link), MessageBox::OpenCloseSeconds / 5);
    // Opens fully during the 0.5 s, then `hide` starts the closing and a fifth of its time passes
    // before the state is seen.
    add(
        "dialog_closing_half_way", dialog(link), 0.5,
        [] { MessageBox::Instance->hide(MessageBox::Selected::No); },
        MessageBox::OpenCloseSeconds / 5);
    // Marks the last two states added, the half-open and half-closed dialogs, so it must stay
    // directly after those two calls.
    states[states.size() - 2].inMotion = states.back().inMotion = true;
    // Row 5 is a yes/no dialog, as the Yes button is the one pressed. Its centre is looked up only
    // when `then` runs, after the dialog has settled in place. The pointer stays down until the
    // next `rest`.
    add(
        "dialog_button_held", dialog(kDialogs[5]), 0.5,
        [&engine] {
            pointer(engine, true, centreOf(engine, MessageBox::Instance->Yes->gameObject()));
        },
        0.05);
    add(
        "loading_overlay_a",
        [rest] {
            rest();
            NowLoading::Instance->show();
        },
        0.2);
    // Resets and shows the overlay anew, so 0.65 s counts from its own `show`, not on from the
    // state before.
    add(
        "loading_overlay_b",
        [rest] {
            rest();
            NowLoading::Instance->show();
        },
        0.65);
    add(
        "click_guard",
        [rest] {
            rest();
            CommonUI::Instance->enableClickGuard(200);
        },
        0.2);
    for (std::size_t i = 0; i < sheets.size(); ++i)
        add("theme_" + std::to_string(i + 1), only(sheets[i]), 0.1);
    add("app_pieces", only(&pieces), 0.1);
    add(
        "completion_movie_early",
        [rest, movie] {
            rest();
            movie->getComponent<MoviePlayer>()->Play();
        },
        1.0);
    // Plays from its own `Play` call again, so the 3 s don't include the second spent in the
    // earlier movie state.
    add(
        "completion_movie_title",
        [rest, movie] {
            rest();
            movie->getComponent<MoviePlayer>()->Play();
        },
        3.0);
    // The stand-in SDKs' own screens over the app: the sign-in sheet, and the rewarded video
    // a little after its start, the countdown running.
    add(
        "sdk_sign_in_sheet",
        [rest, &engine] {
            rest();
            platform::social::SignInSheet::open(
                engine, platform::social::AccountFile::desktopUserName(), 0.5, nullptr);
        },
        0.2);
    // The ad settings are loaded on each entry, not when the gallery is built.
    add(
        "sdk_rewarded_video",
        [rest, &engine] {
            rest();
            platform::ads::VideoSheet::open(engine, "Draw", platform::ads::AdSettings::load().clip,
                                            kSdkSheetOrder, {}, {});
        },
        3.0);
    return states;
}

// The last state is left up at the end, since putting a piece away is done by the next state's
// `enter`.
void playStates(platform::ManualClock& clock, platform::Engine& engine,
                const std::vector<State>& states, const std::function<void(const State&)>& atEach) {
    constexpr double kSettleAfterThen = 0.5;  // a dialog closing, a button let go
    auto step = [&] {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    };
    auto run = [&](double seconds) {
        // Starting half a frame in keeps rounding errors from adding or dropping a step: 0.05 s
        // tests 1/120, 3/120 and 5/120 and gives 3 frames. Zero seconds gives none.
        for (double t = 1.0 / 120; t < seconds; t += 1.0 / 60)
            step();
    };
    step();  // the dialog starts and hides itself
    for (const auto& state : states) {
        state.enter();
        run(state.settleSeconds);
        if (state.then) {
            state.then();
            run(state.thenSeconds);
        }
        atEach(state);
        // Comes after `atEach`, so the caller still sees the motion midway, and the closing dialog
        // gets time to finish before the next state resets everything.
        if (state.then) run(kSettleAfterThen);
    }
}

}  // namespace Pallix::Gallery
