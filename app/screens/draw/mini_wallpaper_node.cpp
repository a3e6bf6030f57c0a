/*
 * Fills a result node with a drawn card and folds it away on a tap. Showing a card arms the node
 * again, the first tap disarms it, and the handler is called through the fold's callback.
 */
#include "app/screens/draw/mini_wallpaper_node.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/screens/draw/card_number_tag.h"
#include "app/ui/fold_away.h"
#include "app/ui/scene_object_number.h"
#include "toolkit/extensions/scene_object_extensions.h"
#include "toolkit/utils/template_factory.h"

namespace Pallix {

using Corvane::Runtime::Extensions::SceneObjectExtensions;

namespace {

// Nothing for a name without a number.
std::string numberTag(const std::string& name) {
    // A name without digits makes the number lookup throw; the tag is then left blank so that the
    // card still shows.
    try {
        return CardNumberTag(SceneObjectNumber(name));
    } catch (const std::invalid_argument&) {
        return "";
    }
}

}  // namespace

void MiniWallpaperNode::show(Sprite sprite, const std::string& name, bool isNew) {
    Name(name);
    Background->sprite = std::move(sprite);
    // A node can be shown again after it was folded, so its scale is put back to full each time.
    SceneObjectExtensions::SetScale(gameObject(), 1, 1, 1);
    if (auto* badge = IsNew.get()) badge->setActive(isNew);
    if (auto* tag = NumberTag.get()) tag->text = numberTag(name);
    closing_ = false;
    activate(true);
}

platform::GameObject& MiniWallpaperNode::create(const platform::Template& tmpl,
                                                platform::GameObject& parent, int no,
                                                Sprite sprite) {
    char name[24];
    // Ten letters, at most eleven characters of an int and the terminator need 22 bytes, so 24
    // suffice.
    std::snprintf(name, sizeof name, "Wallpaper_%02d", no);
    platform::GameObject& clone =
        Corvane::Runtime::Utils::TemplateFactory::clone(tmpl, name, &parent, true, true);
    if (auto* image = clone.getComponent<platform::ui::Image>()) image->sprite = std::move(sprite);
    return clone;
}

void MiniWallpaperNode::onClick() {
    // The tap that closes the results may also land on the node itself: fold it once.
    if (closing_) return;
    closing_ = true;
    FoldAway(*this, [this] {
        if (handler_) handler_();
    });
}

}  // namespace Pallix
