#pragma once
// One banner button of the main menu. The theme it opens is carried by its name alone:
// "Thame_" and the theme number in two digits at least.
#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/render/image.h"
#include "toolkit/ui/ui_component.h"

namespace Pallix {

class BannerNode : public Corvane::Runtime::UI::UIButton {
  public:
    using Sprite = std::shared_ptr<const platform::render::Image>;

    // A clone of `tmpl` named "Thame_{0:00}" with `no`, below `parent`, active, showing
    // `sprite` (none: the image stays empty).
    static platform::GameObject& create(const platform::Template& tmpl,
                                        platform::GameObject& parent, int no, Sprite sprite);
    // "Thame_07" -> 7: the digits of the name.
    static int ThameNumber(const std::string& name);

  protected:
    void onClick() override;
};

}  // namespace Pallix
