#include "app/ui/message_box.h"

#include "app/ui/common_ui.h"
#include "platform/engine/game_object.h"
#include "toolkit/extensions/scene_object_extensions.h"

namespace Pallix {

namespace {
using Corvane::Runtime::Extensions::SceneObjectExtensions;

void setActive(platform::Component* widget, bool active) {
    if (widget) widget->gameObject().setActive(active);
}
}  // namespace

void MessageBox::start() {
    if (!shown_) deactivate();
    auto bind = [this](platform::ui::Button* button, Selected selected) {
        if (!button) return;
        button->onClick()
            .subscribe([this, selected](const platform::rx::Unit&) { hide(selected); })
            .addTo(*this);
    };
    bind(OK.get(), Selected::Ok);
    bind(Yes.get(), Selected::Yes);
    bind(No.get(), Selected::No);
}

void MessageBox::show(const std::string& caption, const std::string& message, EventHandler handler,
                      bool yesno) {
    shown_ = true;
    closing_ = false;
    if (auto* ui = CommonUI::Instance.get()) ui->enableClickGuard(200);
    activate(true);
    SceneObjectExtensions::SetScale(gameObject(), 2, 0, 1);
    SceneObjectExtensions::ScaleTo(gameObject(), 1, 1, OpenCloseSeconds, nullptr, false);
    handler_ = std::move(handler);
    if (Caption) Caption->text = caption;
    if (Message) Message->text = message;
    setActive(OK.get(), !yesno);
    setActive(Yes.get(), yesno);
    setActive(No.get(), yesno);
}

void MessageBox::confirm(const std::string& caption, const std::string& message,
                         EventHandler handler) {
    show(caption, message, std::move(handler), false);
}

void MessageBox::yesNo(const std::string& caption, const std::string& message,
                       EventHandler handler) {
    show(caption, message, std::move(handler), true);
}

void MessageBox::hide(Selected selected) {
    // A second tap while closing would run the handler a second time.
    if (closing_) return;
    closing_ = true;
    platform::Handle<MessageBox> self(this);
    SceneObjectExtensions::ScaleTo(
        gameObject(), 2, 0, OpenCloseSeconds,
        [self, selected] {
            if (!self) return;
            if (auto* ui = CommonUI::Instance.get()) ui->disableClickGuard();
            self->deactivate();
            // A copy: the handler may show the next dialog and replace Handler.
            if (EventHandler handler = self->handler_) handler(selected);
        },
        false);
}

}  // namespace Pallix
