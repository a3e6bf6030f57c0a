/*
 * Drives the sign-in SDK through a real engine with a hand-stepped clock and an off-screen canvas.
 * Each SdkRun is one start of the app, while the fixture's data directory lasts for the whole
 * test, so two runs in a row stand for a restart that finds the same account file. A test asks for
 * a sign-in, steps frames, taps the sheet's buttons where needed and then reads the collected
 * outcomes. Outcomes arrive only as frames are stepped, so a check made straight after the request
 * sees none.
 */
#include "platform/social/game_services.h"

#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/engine.h"
#include "platform/engine/testing/manual_frames.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/render/render_service.h"
#include "platform/social/sign_in_sheet.h"
#include "platform/ui/canvas.h"
#include "platform/ui/testing/widget_centre.h"

namespace platform::social {
namespace {

// One run of the app: an engine whose SDK reads the account file of the data directory.
class SdkRun {
  public:
    explicit SdkRun(std::vector<std::string> overrides = {}) {
        render.openOffscreen();
        // The settings go in before initialize(), which is where startSignedIn is read; set
        // afterwards, it would no longer sign the user in.
        sdk.settings() = SignInSettings::load(overrides);
        sdk.initialize(ClientConfiguration::defaultConfiguration());
        sdk.activate();
    }
    void frame(double seconds = 1.0 / 60) { platform::testing::stepFrame(clock, engine, seconds); }
    // Coarser than a display's frames: what is timed here is seconds, and each frame draws
    // the whole canvas.
    void run(double seconds) { platform::testing::runFrames(clock, engine, seconds, 1.0 / 20); }
    SignInSheet* sheet() {
        GameObject* o = engine.find("GameServicesSignIn");
        return o ? o->getComponent<SignInSheet>() : nullptr;
    }
    // Press and release get a frame each, so the input sees the pointer go down and then up. The
    // pointer's y runs opposite to the widget's: a centre at y = 100 is sent as kCanvasHeight -
    // 100.
    void tapOn(const GameObject& widget) {
        const auto at = ui::testing::widgetCentre(engine, widget);
        ASSERT_TRUE(at) << widget.name() << " is not on screen";
        for (bool down : {true, false}) {
            engine.input().setPointer(down, {at->x, ui::kCanvasHeight - at->y});
            frame();
        }
    }
    // Authenticates; the outcome once the callback ran, and how often it ran.
    struct Outcome {
        std::vector<bool> results;
        bool onMainThread = true;
    };
    // The callback writes into this object's one outcome, and the reference returned is to that
    // same member. Two calls therefore add to one list, which shows how often callbacks ran as
    // well as what they said.
    Outcome& authenticate() {
        const auto main = std::this_thread::get_id();
        Social::localUser().authenticate([this, main](bool ok) {
            outcome.results.push_back(ok);
            outcome.onMainThread = outcome.onMainThread && std::this_thread::get_id() == main;
        });
        return outcome;
    }

    // The order of these members matters: the engine needs the clock, and GameServices::current()
    // looks for the SDK in the current engine, so the engine must exist by then.
    ManualClock clock;
    Engine engine{clock};
    render::RenderService& render = engine.service<render::RenderService>();
    GameServices& sdk = GameServices::current();
    Outcome outcome;
};

class GameServicesTest : public ::testing::Test {
  protected:
    platform::testing::ScopedUserDir data{platform::testing::UserDir::Data};
};

TEST_F(GameServicesTest, SigningInOnTheSheetIsRememberedForTheNextStart) {
    std::string id;
    {
        // The inner block ends the first engine before the next one starts; only the account file
        // and the id noted here carry over.
        SdkRun run;
        EXPECT_FALSE(Social::localUser().authenticated());
        EXPECT_EQ(Social::localUser().id(), "");
        EXPECT_EQ(Social::localUser().userName(), "");
        auto& outcome = run.authenticate();
        run.frame();
        ASSERT_NE(run.sheet(), nullptr);
        run.tapOn(run.sheet()->SignIn->gameObject());
        EXPECT_EQ(run.sheet()->Status->text, SignInSheet::SigningInText);
        EXPECT_FALSE(run.sheet()->Cancel->interactable);
        EXPECT_TRUE(outcome.results.empty());
        // With the default of 0.5 this runs 0.6 seconds in frames of 0.05: enough for the sheet's
        // wait to end and for the posted callback to run in a later frame.
        run.run(run.sdk.settings().signInSeconds + 0.1);
        EXPECT_EQ(outcome.results, std::vector<bool>{true});
        EXPECT_TRUE(outcome.onMainThread);
        EXPECT_EQ(run.sheet(), nullptr);
        id = Social::localUser().id();
        EXPECT_EQ(id.size(), 26u) << id;
        EXPECT_EQ(id.find(AccountFile::desktopUserName()), std::string::npos);
        EXPECT_EQ(Social::localUser().userName(), AccountFile::desktopUserName());
    }
    SdkRun next;
    EXPECT_TRUE(Social::localUser().authenticated());
    EXPECT_EQ(Social::localUser().id(), id);
    auto& outcome = next.authenticate();
    next.frame();
    EXPECT_EQ(next.sheet(), nullptr);  // nothing to ask
    EXPECT_EQ(outcome.results, std::vector<bool>{true});
}

TEST_F(GameServicesTest, TheAccountFileIsTheOwnersOnly) {
    // Starting signed in makes initialize() store a sign-in, so the file is there to look at
    // without any tap.
    SdkRun run({"StartSignedIn=true"});
    struct stat file {
    }, dir{};
    const auto path = AccountFile().path();
    ASSERT_EQ(::stat(path.c_str(), &file), 0);
    ASSERT_EQ(::stat(path.parent_path().c_str(), &dir), 0);
    // The mask keeps the permission bits and drops the file type: read and write for the owner on
    // the file, and search as well on its directory.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(dir.st_mode & 0777, 0700u);
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> settings;
    const char* button;  // the one tapped on the sheet
};

class GameServicesRefusalTest : public GameServicesTest,
                                public ::testing::WithParamInterface<RefusalCase> {};

// Both cases reach finish(false): cancelling because the choice is not SignIn, the other because
// signInFails overrides a real tap on sign-in. One second outlasts the default half second of
// signing in, and would also show a callback that ran twice.
TEST_P(GameServicesRefusalTest, ReportsFailureOnceAndStaysSignedOut) {
    SdkRun run(GetParam().settings);
    auto& outcome = run.authenticate();
    run.frame();
    ASSERT_NE(run.sheet(), nullptr);
    const bool signIn = std::string(GetParam().button) == "SignIn";
    run.tapOn((signIn ? run.sheet()->SignIn : run.sheet()->Cancel)->gameObject());
    run.run(1);
    EXPECT_EQ(outcome.results, std::vector<bool>{false});
    EXPECT_EQ(run.sheet(), nullptr);
    EXPECT_FALSE(Social::localUser().authenticated());
    EXPECT_EQ(Social::localUser().id(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, GameServicesRefusalTest,
                         ::testing::Values(RefusalCase{"Cancelled", {}, "Cancel"},
                                           RefusalCase{
                                               "SignInFails", {"SignInFails=true"}, "SignIn"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameServicesTest, UnattendedSignInsAskNothing) {
    // With a delay of 2 seconds there is no result after 1 second, and there is one after 1 + 1.1
    // = 2.1 seconds.
    SdkRun run({"Unattended=true", "UnattendedDelaySeconds=2"});
    auto& outcome = run.authenticate();
    run.run(1);
    EXPECT_EQ(run.sheet(), nullptr);
    EXPECT_TRUE(outcome.results.empty());
    run.run(1.1);
    EXPECT_EQ(outcome.results, std::vector<bool>{true});
}

TEST_F(GameServicesTest, ACallWhileTheSheetIsUpGetsTheSameOutcome) {
    SdkRun run;
    auto& outcome = run.authenticate();
    // This second request only joins the waiting list, so the single tap on cancel below answers
    // both and no second sheet is left behind.
    run.authenticate();
    run.frame();
    run.tapOn(run.sheet()->Cancel->gameObject());
    run.frame();
    EXPECT_EQ(outcome.results, (std::vector<bool>{false, false}));
    EXPECT_EQ(run.engine.find("GameServicesSignIn"), nullptr);
}

TEST_F(GameServicesTest, AnUnreadableAccountFileStartsANewAccount) {
    std::string first;
    {
        SdkRun run({"StartSignedIn=true"});
        first = Social::localUser().id();
    }
    {
        SdkRun run;
        EXPECT_EQ(Social::localUser().id(), first);  // same file, same user: same id
    }
    const auto path = AccountFile().path();
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the next run reads it.
    std::ofstream(path) << "not json";
    SdkRun run;
    EXPECT_FALSE(Social::localUser().authenticated());
}

// Runs without the fixture or an engine. It also relies on SDKs of earlier tests having cleared
// the active pointer when they were destroyed.
TEST(SocialTest, NoActivatedSdkIsAnError) {
    EXPECT_FALSE(Social::active());
    EXPECT_THROW(Social::localUser(), std::logic_error);
}

}  // namespace
}  // namespace platform::social
