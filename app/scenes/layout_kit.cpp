#include "app/scenes/layout_kit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"

namespace Pallix::Scenes::Kit {

GameObject& node(GameObject& parent, const std::string& name, const Rect& rect) {
    GameObject& o = parent.engine().createObject(name, &parent);
    // Pivot in the middle, so that scaling and turning happen about the centre.
    auto& r = o.addComponent<platform::ui::RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0.5f};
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
    o.addComponent<platform::ui::Image>().color = color;
    auto& b = o.addComponent<platform::ui::Button>();
    label(o, "Label", {0, 0, rect.width, rect.height}, caption, fontSize, Color::white());
    return b;
}

std::shared_ptr<const platform::render::Image> burstImage() {
    static const std::shared_ptr<const platform::render::Image> image = [] {
        auto img = std::make_shared<platform::render::Image>();
        constexpr int size = 256;
        img->resize(size, size);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double dx = (x + 0.5) / size * 2 - 1;
                const double dy = (y + 0.5) / size * 2 - 1;
                const double r = std::sqrt(dx * dx + dy * dy);
                const double glow = std::max(0.0, 1 - r) * std::max(0.0, 1 - r);
                const double rays =
                    std::pow(std::abs(std::cos(std::atan2(dy, dx) * 6)), 12) * std::max(0.0, 1 - r);
                const double a = std::clamp(glow + 0.6 * rays, 0.0, 1.0);
                std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(y) * size + x) * 4];
                p[0] = 255;
                p[1] = 255;
                p[2] = static_cast<std::uint8_t>(200 + 55 * glow);
                p[3] = static_cast<std::uint8_t>(a * 255);
            }
        }
        return img;
    }();
    return image;
}

}  // namespace Pallix::Scenes::Kit
