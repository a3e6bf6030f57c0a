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
    buildScene(engine);
    engine.tick();
    const struct {
        std::string state;
        std::string caption;
        std::string message;
    } cases[] = {
        {"01_ok_dialog", ErrorHandler::Caption, ErrorHandler::Message},
        {"02_yes_no_dialog", "データ連携",
         "Google Play Games\nと連携することでデータを紛失から守ることができます。\n"
         "既に他の端末で連携していた場合はその端末と同じデータになります。\n連携しますか？"},
        {"07_maintenance_notice", PipelineNotices::MaintenanceCaption,
         PipelineNotices::MaintenanceMessage},
        {"08_version_notice", PipelineNotices::VersionCaption, PipelineNotices::VersionMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        std::size_t index = 0;
        while (index < states().size() && states()[index].name != c.state)
            ++index;
        ASSERT_LT(index, states().size());
        enter(engine, index);
        engine.tick();
        const MessageBox& box = *MessageBox::Instance;
        EXPECT_EQ(box.Caption->text, c.caption);
        EXPECT_EQ(box.Message->text, c.message);
    }
}

}  // namespace
}  // namespace Pallix::Gallery
