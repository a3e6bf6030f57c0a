/*
 * Walks through five dialog states on one engine and compares the caption and message in the
 * message box with the texts expected. Rendering is opened offscreen, so no window is needed. The
 * cases share the engine and the box, so each state has to replace the texts of the one before.
 */
#include "app/gallery/gallery_states.h"

#include <string>

#include <gtest/gtest.h>

#include "app/protocol/error_handler.h"
#include "app/ui/message_box.h"
#include "platform/engine/clock.h"
#include "platform/render/render_service.h"
#include "platform/ui/text.h"

namespace Pallix::Gallery {
namespace {

// The dialogs the gallery shows are the app's own, with their real texts.
TEST(GalleryStates, DialogsShowTheAppsOwnTexts) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    engine.service<platform::render::RenderService>().openOffscreen();
    const auto states = buildGallery(engine, 0);
    engine.tick();
    const struct {
        std::string state;
        std::string caption;
        std::string message;
    } cases[] = {
        {"dialog_server_error", ErrorHandler::Caption, ErrorHandler::Message},
        {"dialog_link", "データ連携",
         "Google Play Games\nと連携することでデータを紛失から守ることができます。\n"
         "既に他の端末で連携していた場合はその端末と同じデータになります。\n連携しますか？"},
        {"dialog_maintenance", PipelineNotices::MaintenanceCaption,
         PipelineNotices::MaintenanceMessage},
        {"dialog_new_version", PipelineNotices::VersionCaption, PipelineNotices::VersionMessage},
        {"dialog_session", PipelineNotices::SessionCaption, PipelineNotices::SessionMessage},
    };
    for (const auto& c : cases) {
        // Adds the state's name to a failure message, since all cases go through the same checks.
        SCOPED_TRACE(c.state);
        const State* state = nullptr;
        // Only the end of the name is compared, so a number in front may change; the underscore
        // keeps a longer word with the same ending from matching.
        for (const State& s : states)
            if (s.name.ends_with("_" + c.state)) state = &s;
        // ASSERT rather than EXPECT: it leaves the test here, before the null pointer would be
        // used.
        ASSERT_NE(state, nullptr);
        state->enter();
        engine.tick();
        const MessageBox& box = *MessageBox::Instance;
        EXPECT_EQ(box.Caption->text, c.caption);
        EXPECT_EQ(box.Message->text, c.message);
    }
}

}  // namespace
}  // namespace Pallix::Gallery
