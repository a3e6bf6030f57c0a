#include "app/ui/layout_kit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "app/art/canvas.h"
#include "app/art/ui_art.h"
#include "app/ui/drawn_once.h"
#include "platform/engine/engine.h"
#include "platform/render/rounded_corners.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widget_builders.h"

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
    // Rounded on a soft shadow, drawn by the renderer at any size.
    const float radius = std::min(rect.height / 2, 40.0f);
    platform::ui::softShadow(o, Color::black(110), radius, 14, {0, 8});
    platform::ui::roundedShape(o, color, radius);
    auto& b = o.addComponent<platform::ui::Button>();
    label(o, "Label", {0, 0, rect.width, rect.height}, caption, fontSize, Color::white());
    return b;
}

namespace {

std::string key(const char* kind, std::initializer_list<int> numbers) {
    std::string k = kind;
    for (int n : numbers)
        (k += '/') += std::to_string(n);
    return k;
}

// Night blue to violet, with out-of-focus lights: the banners' colours stand out on it. Drawn
// at half size and scaled once to the canvas it covers, so that its first frame copies it
// instead of scaling it.
platform::render::Image drawMenuBackdrop() {
    Art::Canvas canvas(540, 960);
    const Art::GradientStop stops[] = {
        {0, Art::rgb(0x1a1440)}, {0.55, Art::rgb(0x2c1d5c)}, {1, Art::rgb(0x120e2a)}};
    canvas.gradient(stops, 3.14159265358979 / 2);
    Art::Random random(0x3E5Bull);
    for (int i = 0; i < 26; ++i) {
        const double r = random.range(14, 60);
        canvas.softCircle(random.range(0, 540), random.range(0, 960), r, r * 0.4,
                          Art::mix(Art::rgb(0x8a6aff), Art::rgb(0xff9ac8), random.next()),
                          random.range(0.05, 0.16), Art::Blend::Screen);
    }
    canvas.grain(0.012, 7);
    Art::Canvas full(1080, 1920);
    full.draw(canvas.image(), 0, 0, 1080, 1920);
    return full.take();
}

}  // namespace

// A light burst is drawn in bands, one for each worker and one for the main thread, so
// that drawn ahead it takes a third of the time: the start screen's is made in its first
// frame, with nothing before it to hide it behind.
constexpr int kBurstBands = 3;

std::pair<int, int> burstBand(int size, int band) {
    const int top = size * band / kBurstBands;
    return {top, size * (band + 1) / kBurstBands - top};
}

std::string burstBandKey(int size, bool warm, int band) {
    return key("burst-band", {size, warm, band});
}

Sprite lightBurst(int size, bool warm) {
    return drawnOnce(key("burst", {size, warm}), [=] {
        platform::render::Image whole;
        whole.resize(size, size);
        // The last band first: the one no worker has taken yet is drawn here meanwhile.
        for (int band = kBurstBands - 1; band >= 0; --band) {
            const int top = burstBand(size, band).first, rows = burstBand(size, band).second;
            const Sprite part = drawnOnce(burstBandKey(size, warm, band),
                                          [=] { return Art::lightBurst(size, warm, top, rows); });
            std::copy(part->rgba.begin(), part->rgba.end(),
                      whole.rgba.begin() + static_cast<std::ptrdiff_t>(top) * size * 4);
        }
        return whole;
    });
}

Sprite cardBack(int thame, int width, int height) {
    thame = std::max(thame, 1);
    return drawnOnce(key("back", {thame, width, height}),
                     [=] { return Art::cardBack(thame, width, height); });
}

Sprite menuBackdrop() {
    return drawnOnce("menu", drawMenuBackdrop);
}

void prepareMenuBackdrop() {
    drawAhead("menu", drawMenuBackdrop);
}

void prepareLightBurst(int size, bool warm) {
    for (int band = 0; band < kBurstBands; ++band) {
        const int top = burstBand(size, band).first, rows = burstBand(size, band).second;
        drawAhead(burstBandKey(size, warm, band),
                  [=] { return Art::lightBurst(size, warm, top, rows); });
    }
}

void prepareCardBack(int thame, int width, int height) {
    thame = std::max(thame, 1);
    drawAhead(key("back", {thame, width, height}),
              [=] { return Art::cardBack(thame, width, height); });
}

void prepareLockCover(int size) {
    drawAhead(key("lock", {size}), [=] { return Art::lockCover(size); });
}

Sprite lockCover(int size) {
    return drawnOnce(key("lock", {size}), [=] { return Art::lockCover(size); });
}

Sprite roundedCorners(const Sprite& art, double radius) {
    if (!art || art->empty()) return art;
    static platform::render::ShapeMasks masks;
    const int pixels = static_cast<int>(std::lround(radius * std::min(art->width, art->height)));
    auto rounded = std::make_shared<platform::render::Image>(*art);
    platform::render::roundCorners(*rounded, masks.roundedRect(pixels, 0));
    return rounded;
}

Sprite coin(int size) {
    return drawnOnce(key("coin", {size}), [=] { return Art::coin(size); });
}

Sprite newBadge(int width, int height) {
    return drawnOnce(key("new", {width, height}), [=] { return Art::newBadge(width, height); });
}

}  // namespace Pallix::Scenes::Kit
