#pragma once
// One small wallpaper of the draw's results, with its "new" badge and its number ("No.16", the
// wallpaper's own tag being too small to read at this size). A tap (or the draw
// closing its results) folds it away over 0.3 s and deactivates it.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/render/image.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "toolkit/ui/ui_component.h"

namespace Pallix {

class MiniWallpaperNode : public Corvane::Runtime::UI::UIButton {
  public:
    using Sprite = std::shared_ptr<const platform::render::Image>;

    // Set in the screen layout.
    platform::Handle<platform::ui::Image> Background;
    platform::Handle<platform::GameObject> IsNew;
    platform::Handle<platform::ui::Text> NumberTag;  // optional

    const std::function<void()>& Handler() const { return handler_; }
    void Handler(std::function<void()> handler) { handler_ = std::move(handler); }

    // Renames the node, shows `sprite` at full size with the badge on when `isNew` and the
    // number `name` carries on the tag, and activates it.
    void show(Sprite sprite, const std::string& name, bool isNew);
    // A clone of `tmpl` named "Wallpaper_{0:00}" with `no` below `parent`, showing `sprite`.
    static platform::GameObject& create(const platform::Template& tmpl,
                                        platform::GameObject& parent, int no, Sprite sprite);

    void onClick() override;

  private:
    std::function<void()> handler_;
    bool closing_ = false;
};

}  // namespace Pallix
