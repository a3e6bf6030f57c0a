/*
 * Creates the placed objects that scene layouts are made of and supplies their drawn pictures.
 * Boxes, labels and buttons all get their position from node() and add their components to the
 * object it returns. The pictures pass through one cache that lives as long as the program, so
 * equal arguments share one drawing.
 */
#include "app/scenes/layout_kit.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "app/art/ui_art.h"
#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"

namespace Pallix::Scenes::Kit {

GameObject& node(GameObject& parent, const std::string& name, const Rect& rect) {
    GameObject& o = parent.engine().createObject(name, &parent);
    // Pivot in the middle, so that scaling and turning happen about the centre.
    auto& r = o.addComponent<platform::ui::RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0.5f};
    // The position names the pivot, so half the size is added to the corner: {100, 200, 300, 80}
    // is placed at (250, 240).
    r.anchoredPosition = {rect.x + rect.width / 2, rect.y + rect.height / 2};
    r.sizeDelta = {rect.width, rect.height};
    return o;
}

GameObject& stretched(GameObject& parent, const std::string& name) {
    GameObject& o = parent.engine().createObject(name, &parent);
    o.addComponent<platform::ui::RectTransform>().stretch();
    return o;
}

platform::ui::Image& box(GameObject& parent, const std::string& name, const Rect& rect,
                         Color color) {
    auto& image = node(parent, name, rect).addComponent<platform::ui::Image>();
    image.color = color;
    return image;
}

platform::ui::Text& label(GameObject& parent, const std::string& name, const Rect& rect,
                          const std::string& text, int size, Color color) {
    auto& t = node(parent, name, rect).addComponent<platform::ui::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    return t;
}

platform::ui::Button& button(GameObject& parent, const std::string& name, const Rect& rect,
                             const std::string& caption, Color color, int fontSize) {
    GameObject& o = node(parent, name, rect);
    auto& face = o.addComponent<platform::ui::Image>();
    face.color = color;
    // Low buttons get fully round ends and tall ones stop at 36: a height of 60 gives 30, a height
    // of 120 gives 36.
    face.cornerRadius = std::min(rect.height / 2, 36.0f);
    auto& b = o.addComponent<platform::ui::Button>();
    // The rect is relative to the button, so it starts at 0, 0 and covers the whole face.
    label(o, "Label", {0, 0, rect.width, rect.height}, caption, fontSize, Color::white());
    return b;
}

namespace {

// Draws the picture the first time its key is asked for.
Sprite cached(const std::string& key, const std::function<platform::render::Image()>& draw) {
    static std::map<std::string, Sprite> pictures;
    auto it = pictures.find(key);
    // If drawing throws, nothing has been stored and the next request draws again.
    if (it == pictures.end())
        it = pictures.emplace(key, std::make_shared<const platform::render::Image>(draw())).first;
    return it->second;
}

// key("back", {2, 300, 400}) gives "back/2/300/400"; the slashes keep 1, 23 apart from 12, 3.
std::string key(const char* kind, std::initializer_list<int> numbers) {
    std::string k = kind;
    for (int n : numbers)
        k += "/" + std::to_string(n);
    return k;
}

}  // namespace

Sprite lightBurst(int size, bool warm) {
    return cached(key("burst", {size, warm}), [=] { return Art::lightBurst(size, warm); });
}

Sprite cardBack(int thame, int width, int height) {
    // Raised to 1 before the key is made, so zero and negative numbers share the picture of theme
    // 1.
    thame = std::max(thame, 1);
    return cached(key("back", {thame, width, height}),
                  [=] { return Art::cardBack(thame, width, height); });
}

Sprite lockCover(int size) {
    return cached(key("lock", {size}), [=] { return Art::lockCover(size); });
}

Sprite newBadge(int width, int height) {
    return cached(key("new", {width, height}), [=] { return Art::newBadge(width, height); });
}

}  // namespace Pallix::Scenes::Kit
