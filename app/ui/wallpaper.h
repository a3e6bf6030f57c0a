#pragma once
// The full-screen view of one wallpaper. It opens from a flat wide line over 0.3 s and cannot
// be closed during that; a tap then closes it the same way backwards and runs the handler.
#include <functional>
#include <memory>

#include "platform/engine/object.h"
#include "platform/render/image.h"
#include "platform/ui/image.h"
#include "toolkit/ui/ui_component.h"

namespace Pallix {

class Wallpaper : public Corvane::Runtime::UI::UIButton {
  public:
    using Sprite = std::shared_ptr<const platform::render::Image>;

    platform::Handle<platform::ui::Image> Background;  // set in the screen layout

    const std::function<void()>& Handler() const { return handler_; }
    void Handler(std::function<void()> handler) { handler_ = std::move(handler); }

    void setSprite(Sprite sprite);
    void show(std::function<void()> handler);

  protected:
    void onClick() override;

  private:
    std::function<void()> handler_;
};

}  // namespace Pallix
