/*
 * Plays whole sign-ins through the real dialog and sign-in sheet: a test subscribes to getUserId,
 * steps frames and taps the answers, then looks at what the stream delivered. A second AppRun in
 * one test stands for the next start, with the fixture's data carried over. This separates what is
 * stored, the consent and the account, from what lasts for one run, the failed sign-in.
 */
#include "app/services/social_platform_manager.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/services/testing/app_run.h"
#include "platform/rx/testing/stream_on_engine.h"
#include "toolkit/testing/fresh_preferences.h"

namespace Pallix {
namespace {

using platform::rx::testing::receive;
using testing::AppRun;

// Written out in full instead of being built from ConsentMessage, so that a change to the text or
// to the name put into it is noticed.
constexpr const char* kQuestion =
    "Google Play Games\nと連携することでデータを紛失から守ることができます。\n"
    "既に他の端末で連携していた場合はその端末と同じデータになります。\n連携しますか？";

class SocialPlatformManagerTest : public ::testing::Test {
  protected:
    // Belongs to the fixture and so outlives each AppRun in a test, which is what makes a second
    // one a restart.
    Corvane::Runtime::testing::FreshPreferences data;  // preferences and the account file
};

TEST_F(SocialPlatformManagerTest, FirstStartYesStoresConsentThenSignsInBehindTheOverlay) {
    AppRun app;
    auto got = receive(app.social().getUserId());
    app.frame();
    ASSERT_TRUE(app.dialogUp());
    EXPECT_EQ(app.box().Caption->text, "データ連携");
    EXPECT_EQ(app.box().Message->text, kQuestion);
    app.answer(app.box().Yes);

    ASSERT_NE(app.signInSheet(), nullptr);
    EXPECT_TRUE(app.state->IsApplovedLingToSocialPlatform());  // before the sign-in ends
    EXPECT_TRUE(app.overlayUp());
    app.tapOn(app.signInSheet()->SignIn->gameObject());
    // The extra 0.1 seconds carries the clock past the configured sign-in time, so the callback
    // has run before the checks.
    app.run(app.signInSdk().settings().signInSeconds + 0.1);

    ASSERT_TRUE(got->completed);
    ASSERT_EQ(got->values.size(), 1u);
    EXPECT_FALSE(got->values[0].empty());
    EXPECT_EQ(got->values[0], platform::social::Social::localUser().id());
    EXPECT_FALSE(app.overlayUp());
}

TEST_F(SocialPlatformManagerTest, NoGivesAnEmptyIdWithoutSigningInAndAsksAgainNextStart) {
    {
        // The block ends the first run before the next begins. They must not overlap, as AppRun's
        // destructor resets gv::CreateServices and clears the loaded preferences.
        AppRun app;
        auto got = receive(app.social().getUserId());
        app.frame();
        app.answer(app.box().No);
        // A refusal still delivers one value, the empty text, and not an empty stream.
        EXPECT_EQ(got->values, std::vector<std::string>{""});
        EXPECT_TRUE(got->completed);
        EXPECT_EQ(app.signInSheet(), nullptr);
        EXPECT_FALSE(app.dialogUp());
        EXPECT_FALSE(app.state->IsApplovedLingToSocialPlatform());
    }
    AppRun next;
    auto got = receive(next.social().getUserId());
    next.frame();
    EXPECT_TRUE(next.dialogUp());
    EXPECT_EQ(next.box().Message->text, kQuestion);
    // Nothing is delivered while the question is open.
    EXPECT_TRUE(got->values.empty());
}

TEST_F(SocialPlatformManagerTest, WithConsentAndASignedInPlayerTheIdComesAtOnce) {
    std::string id;
    {
        AppRun app;
        auto got = receive(app.social().getUserId());
        app.frame();
        app.answer(app.box().Yes);
        app.tapOn(app.signInSheet()->SignIn->gameObject());
        app.run(1);
        id = got->values.at(0);
    }
    AppRun next;
    // The user is already authenticated and consent is stored, so login answers during the
    // subscription itself.
    auto got = receive(next.social().getUserId());
    // No frame has run: no question, no overlay, no sheet.
    EXPECT_EQ(got->values, std::vector<std::string>{id});
    EXPECT_TRUE(got->completed);
    next.frame();
    EXPECT_FALSE(next.dialogUp());
    EXPECT_FALSE(next.overlayUp());
    EXPECT_EQ(next.signInSheet(), nullptr);
}

TEST_F(SocialPlatformManagerTest, AFailedSignInShowsTheErrorAndLaterCallsSkipTheSdk) {
    AppRun app;
    // Consent is set by hand to skip the question, so the first dialog to appear is the error.
    app.state->IsApplovedLingToSocialPlatform(true);
    app.signInSdk().settings().signInFails = true;
    auto got = receive(app.social().getUserId());
    app.frame();
    ASSERT_NE(app.signInSheet(), nullptr);
    app.tapOn(app.signInSheet()->SignIn->gameObject());
    app.run(app.signInSdk().settings().signInSeconds + 0.1);
    ASSERT_TRUE(app.dialogUp());
    EXPECT_EQ(app.box().Caption->text, "認証エラー");
    EXPECT_EQ(app.box().Message->text, "再度認証する場合はアプリを再起動してください。");
    EXPECT_FALSE(app.overlayUp());
    EXPECT_TRUE(got->values.empty());  // until the player closes it
    app.answer(app.box().OK);
    EXPECT_EQ(got->values, std::vector<std::string>{""});
    EXPECT_TRUE(got->completed);

    app.signInSdk().settings().signInFails = false;  // the SDK would now succeed
    // Same run, same manager: isLoginFailed is set, so the error dialog comes up again without a
    // sheet.
    auto again = receive(app.social().getUserId());
    app.frame();
    EXPECT_EQ(app.signInSheet(), nullptr);
    ASSERT_TRUE(app.dialogUp());
    EXPECT_EQ(app.box().Caption->text, "認証エラー");
    app.answer(app.box().OK);
    EXPECT_EQ(again->values, std::vector<std::string>{""});
}

TEST_F(SocialPlatformManagerTest, YesThenAFailedSignInKeepsConsentForTheNextStart) {
    {
        AppRun app;
        auto got = receive(app.social().getUserId());
        app.frame();
        app.answer(app.box().Yes);
        // Cancelling counts as a failed sign-in. It does not wait for the sign-in time, so 0.1
        // seconds is enough before the error dialog is answered.
        app.tapOn(app.signInSheet()->Cancel->gameObject());
        app.run(0.1);
        app.answer(app.box().OK);
        EXPECT_EQ(got->values, std::vector<std::string>{""});
    }
    // The new manager starts with isLoginFailed false, so the sheet appears again, while the
    // consent stored before the failure spares the player the question.
    AppRun next;
    auto got = receive(next.social().getUserId());
    next.frame();
    EXPECT_FALSE(next.dialogUp());  // not asked again
    ASSERT_NE(next.signInSheet(), nullptr);
    next.tapOn(next.signInSheet()->SignIn->gameObject());
    next.run(1);
    ASSERT_EQ(got->values.size(), 1u);
    EXPECT_FALSE(got->values[0].empty());
}

TEST_F(SocialPlatformManagerTest, WithoutADialogInTheSceneTheIdIsEmpty) {
    AppRun app;
    // Consent is not stored here, so getUserId needs the question but has no message box to show
    // it. The id must still arrive, and without a further frame.
    app.engine.destroy(app.box().gameObject());
    app.frame();
    auto got = receive(app.social().getUserId());
    EXPECT_EQ(got->values, std::vector<std::string>{""});
    EXPECT_TRUE(got->completed);
}

TEST_F(SocialPlatformManagerTest, NamesThePlatformItLinksTo) {
    AppRun app;
    EXPECT_EQ(app.social().getType(), SocialPlatformType::PlayGamesServices);
    EXPECT_EQ(app.social().getSocialPlatformName(), "Google Play Games");
    // Holds because the manager's constructor activates the SDK.
    EXPECT_TRUE(platform::social::Social::active());
}

}  // namespace
}  // namespace Pallix
