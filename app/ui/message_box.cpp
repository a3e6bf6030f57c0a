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
    Waiting dialog{caption, message, std::move(handler), yesno};
    // Opening now would cut the closing dialog short and leave the new one to its close.
    if (closing_) {
        waiting_.push_back(std::move(dialog));
        return;
    }
    open(std::move(dialog));
}

void MessageBox::open(Waiting dialog) {
    shown_ = true;
    closing_ = false;
    if (auto* ui = CommonUI::Instance.get()) ui->enableClickGuard(200);
    activate(true);
    SceneObjectExtensions::SetScale(gameObject(), 2, 0, 1);
    SceneObjectExtensions::ScaleTo(gameObject(), 1, 1, OpenCloseSeconds, nullptr, false);
    handler_ = std::move(dialog.handler);
    if (Caption) Caption->text = dialog.caption;
    if (Message) Message->text = dialog.message;
    setActive(OK.get(), !dialog.yesno);
    setActive(Yes.get(), dialog.yesno);
    setActive(No.get(), dialog.yesno);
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
    // The closing dialog's own handler, whatever is shown meanwhile.
    SceneObjectExtensions::ScaleTo(
        gameObject(), 2, 0, OpenCloseSeconds,
        [self, selected, handler = handler_] {
            if (self) self->closed(selected, handler);
        },
        false);
}

void MessageBox::closed(Selected selected, EventHandler handler) {
    if (auto* ui = CommonUI::Instance.get()) ui->disableClickGuard();
    deactivate();
    // Still closing while the handler runs: a dialog it shows queues behind those shown
    // during the tween, so each opens in the order it was asked for.
    platform::Handle<MessageBox> self(this);
    const auto openNext = [&self] {
        if (!self) return;
        self->closing_ = false;
        if (self->waiting_.empty()) return;
        Waiting next = std::move(self->waiting_.front());
        self->waiting_.pop_front();
        self->open(std::move(next));
    };
    try {
        if (handler) handler(selected);
    } catch (...) {
        openNext();  // a failing handler must not keep every later dialog waiting
        throw;
    }
    openNext();
}

}  // namespace Pallix
