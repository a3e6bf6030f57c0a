/*
 * Creates the main menu's banners and opens a theme when one is tapped. The theme number is
 * written into the object's name on creation and read back from it on the tap, so renaming a
 * banner changes the theme it opens.
 */
#include "app/screens/main_menu/banner_node.h"

#include "app/content/bundle_names.h"
#include "app/screens/main_menu/main_menu_ui.h"
#include "app/ui/now_loading.h"
#include "app/ui/scene_object_number.h"
#include "platform/ui/image.h"
#include "toolkit/utils/template_factory.h"

namespace Pallix {

platform::GameObject& BannerNode::create(const platform::Template& tmpl,
                                         platform::GameObject& parent, int no, Sprite sprite) {
    platform::GameObject& clone = Corvane::Runtime::Utils::TemplateFactory::clone(
        tmpl, BundleNames::ThameName(no), &parent, true, true);
    if (auto* image = clone.getComponent<platform::ui::Image>()) image->sprite = std::move(sprite);
    return clone;
}

int BannerNode::ThameNumber(const std::string& name) {
    return SceneObjectNumber(name);
}

void BannerNode::onClick() {
    // Both singletons must exist by the time a banner can be tapped.
    MainMenuUI::Instance->OnClick_Thame(ThameNumber(Name()));
    NowLoading::Instance->show();
}

}  // namespace Pallix
