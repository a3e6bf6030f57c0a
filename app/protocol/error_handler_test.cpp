/*
 * Checks how server failures reach the player: which dialog shows, what happens when it is closed,
 * and what stays undone until then. The fixture sets up scenes, a gv, an ErrorHandler and a URL
 * opener that records addresses. Its tests raise an error through ErrorHandler::handle() or
 * PipelineNotices::handle(), let frames pass, press OK and look at the callback, the store
 * address, the sign-in state and the active scene. A separate test builds its own engine without a
 * MessageBox, where dialogs are only logged.
 */
#include "app/protocol/error_handler.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/game_config.h"
#include "app/core/game_environment.h"
#include "app/state/gv.h"
#include "app/ui/ui_test_fixture.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/testing/scoped_user_dir.h"

namespace Pallix {
namespace {

using Level = ErrorHandler::ErrorLevel;
using Corvane::ErrorCode;

class ErrorPresentationTest : public testing::SharedUiTest {
  protected:
    ErrorPresentationTest() {
        for (const char* name : {"Startup", "MainMenu", "ThameMenu"})
            engine.scenes().registerScene(name,
                                          [name](platform::Engine& e) { e.createObject(name); });
        // onSessionTimeout() finds this component through gv::Instance; without it there would be
        // no sign-in state to clear.
        state = &engine.createObject("gv").addComponent<gv>();
        handler = &engine.createObject("ErrorHandler").addComponent<ErrorHandler>();
        platform::Application::setUrlOpener(
            [this](std::string_view url) { opened.emplace_back(url); });
        frame();
    }
    // The opener holds this fixture's address, so it must go before the list of opened addresses
    // is destroyed; a destructor's body runs before its members are torn down.
    ~ErrorPresentationTest() override { platform::Application::setUrlOpener(nullptr); }
    bool dialogUp() { return box().gameObject().activeSelf(); }
    // Lets time pass on both sides of the click, as the follow-up comes only with the end of the
    // closing: the first test sees no callback 0.2 seconds after the click and one after 0.4.
    void pressOk() {
        run(0.4);
        ASSERT_TRUE(box().OK->gameObject().activeInHierarchy());
        ASSERT_FALSE(box().Yes->gameObject().activeInHierarchy());
        box().OK->click();
        run(0.4);
    }
    // Frames until the scene change has run its course.
    std::string sceneAfterTransition() {
        // The cap of 240 frames ends the wait when a change never finishes, so that the test goes
        // on to its comparison instead of hanging.
        for (int i = 0; i < 240 && GameEnvironment::Instance().SceneManager().transitioning(); ++i)
            frame();
        return engine.scenes().activeSceneName();
    }

    // As a member it is in place before the constructor's body runs, so gv and the handler are
    // created with the scoped data folder already set.
    platform::testing::ScopedUserDir dataDir{platform::testing::UserDir::Data};
    gv* state = nullptr;
    ErrorHandler* handler = nullptr;
    std::vector<std::string> opened;
};

TEST_F(ErrorPresentationTest, EveryCodeShowsTheSameDialogAndReportsItsLevelAfterClosing) {
    struct Case {
        ErrorCode code;
        Level level;
    };
    for (Case c : {Case{ErrorCode::Not_Enough_Coin, Level::Low},
                   Case{ErrorCode::Internal_Server_Error, Level::High},
                   Case{ErrorCode::User_Not_Found, Level::Low}}) {
        std::vector<Level> levels;
        handler->handle(c.code, [&](Level l) { levels.push_back(l); });
        EXPECT_TRUE(dialogUp());
        EXPECT_EQ(box().Caption->text, "ERROR");
        EXPECT_EQ(box().Message->text, "サーバーエラー");
        run(0.4);
        box().OK->click();
        // Partway through the closing nothing may be reported yet.
        frame(0.2);
        EXPECT_TRUE(levels.empty());
        run(0.2);
        ASSERT_EQ(levels.size(), 1u) << static_cast<int>(c.code);
        EXPECT_EQ(levels[0], c.level);
        EXPECT_FALSE(dialogUp());
    }
}

TEST_F(ErrorPresentationTest, ACodeWithoutAFailureClassShowsNothing) {
    // None and two numbers without a failure class: handle() returns before it asks for a dialog.
    for (auto code : {ErrorCode::None, static_cast<ErrorCode>(16), static_cast<ErrorCode>(-3)}) {
        bool called = false;
        handler->handle(code, [&](Level) { called = true; });
        // A full second, where a closed dialog reports within 0.4, so a late callback would be
        // seen too.
        run(1);
        EXPECT_FALSE(dialogUp());
        EXPECT_FALSE(guardUp());
        EXPECT_FALSE(called);
    }
}

// One pipeline notice with its expected effects. The texts are written out again instead of taken
// from the PipelineNotices constants, so that a changed constant is noticed.
struct NoticeCase {
    const char* name;
    std::exception_ptr error;
    const char* caption;
    const char* message;
    bool opensStore;
    bool signsOut;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring a second testing::Test
// base beside the fixture's own.
class PipelineNoticeTest : public ErrorPresentationTest,
                           public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(PipelineNoticeTest, ShowsItsNoticeThenReturnsToTheMainMenu) {
    const NoticeCase& c = GetParam();
    // Signed in first, so that both a sign-out and its absence can be seen.
    state->IsLogin(true);
    loading().show();  // the call's own wait
    ASSERT_TRUE(PipelineNotices::handle(c.error));
    EXPECT_FALSE(loading().gameObject().activeSelf());
    EXPECT_EQ(state->IsLogin(), !c.signsOut) << "must change before the dialog closes";
    EXPECT_TRUE(dialogUp());
    EXPECT_EQ(box().Caption->text, c.caption);
    EXPECT_EQ(box().Message->text, c.message);
    EXPECT_FALSE(GameEnvironment::Instance().SceneManager().transitioning());
    EXPECT_TRUE(opened.empty());

    pressOk();
    if (c.opensStore)
        EXPECT_EQ(opened, std::vector<std::string>{GameConfig::Store_Url});
    else
        EXPECT_TRUE(opened.empty());
    EXPECT_EQ(sceneAfterTransition(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(
    Notices, PipelineNoticeTest,
    ::testing::Values(
        NoticeCase{"Maintenance", Corvane::MaintenanceException().ToExceptionPtr(),
                   "メンテナンスのお知らせ",
                   "メンテナンス中の為、\nゲームをプレイできません。\n\n "
                   "恐れ入りますが、\n今しばらくお待ちください。",
                   false, false},
        NoticeCase{"VersionNotSupported", Corvane::VersionNotSupportedException().ToExceptionPtr(),
                   "新バージョンのお知らせ",
                   "新しいバージョンが配信されています。\nストアへ遷移します。", true, false},
        NoticeCase{"SessionTimeout", Corvane::SessionTimeoutException().ToExceptionPtr(), "エラー",
                   "セッションの有効期限が切れました\nタイトルへ遷移します", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ErrorPresentationTest, OtherFailuresAreLeftToTheCaller) {
    const std::exception_ptr others[] = {nullptr,
                                         Corvane::NotEnoughCoinException().ToExceptionPtr(),
                                         Corvane::InternalServerErrorException().ToExceptionPtr(),
                                         std::make_exception_ptr(std::runtime_error("transport"))};
    // The null pointer is turned away before it could be rethrown; the other three end in the
    // catch-all.
    for (const auto& e : others)
        EXPECT_FALSE(PipelineNotices::handle(e));
    EXPECT_FALSE(dialogUp());
}

// No dialog to close means no follow-up: the startup screen's follow-up launches again, and
// running it at once would relaunch as fast as the server can fail.
TEST(ErrorHandlerWithoutDialog, LogsTheDialogAndRunsNoFollowUp) {
    // Own clock and engine instead of the fixture, whose MessageBox would give the dialog a place
    // to show.
    platform::ManualClock clock;
    platform::Engine engine{clock};
    for (const char* name : {"Startup", "MainMenu", "ThameMenu"})
        engine.scenes().registerScene(name, [name](platform::Engine& e) { e.createObject(name); });
    engine.scenes().loadScene("Startup");
    engine.tick();
    platform::testing::ScopedUserDir dataDir{platform::testing::UserDir::Data};
    gv& state = engine.createObject("gv").addComponent<gv>();
    ErrorHandler& handler = engine.createObject("ErrorHandler").addComponent<ErrorHandler>();
    int opened = 0;
    platform::Application::setUrlOpener([&](std::string_view) { ++opened; });
    engine.tick();
    ASSERT_EQ(MessageBox::Instance.get(), nullptr);

    platform::LogCapture log;
    int relaunches = 0;
    // A named std::function, since the callback passes itself on. If handle() ran it at once, the
    // two would call each other without end.
    std::function<void(Level)> relaunch = [&](Level) {
        ++relaunches;
        handler.handle(ErrorCode::Internal_Server_Error, relaunch);
    };
    handler.handle(ErrorCode::Internal_Server_Error, relaunch);
    state.IsLogin(true);
    for (const auto& notice : {Corvane::MaintenanceException().ToExceptionPtr(),
                               Corvane::VersionNotSupportedException().ToExceptionPtr(),
                               Corvane::SessionTimeoutException().ToExceptionPtr()})
        EXPECT_TRUE(PipelineNotices::handle(notice));
    // 120 ticks of 1/60 second are two seconds, time for a delayed follow-up to show itself.
    for (int i = 0; i < 120; ++i) {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
    EXPECT_EQ(relaunches, 0);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(state.IsLogin()) << "the ended session still signs the player out";
    EXPECT_EQ(engine.scenes().activeSceneName(), "Startup");
    for (const char* caption : {ErrorHandler::Caption, PipelineNotices::MaintenanceCaption,
                                PipelineNotices::VersionCaption, PipelineNotices::SessionCaption})
        EXPECT_TRUE(log.contains(std::string(NoMessageBoxPrefix) + caption)) << caption;
    platform::Application::setUrlOpener(nullptr);
}

// Depends on no opener being set, which is one reason the tests above put nullptr back.
TEST(OpenUrlTest, WithoutAnOpenerTheAddressIsLogged) {
    platform::LogCapture log;
    platform::Application::openURL("https://example.invalid/store");
    EXPECT_TRUE(log.contains("[Application::openURL] https://example.invalid/store"));
}

}  // namespace
}  // namespace Pallix
