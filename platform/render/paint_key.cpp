/*
 * Feeds the values an entry is painted from into one running 64-bit hash, in a fixed order, and
 * returns the mixed result. The painter compares these keys between frames, so a property that
 * changes the look but is not hashed here would leave old pixels on the canvas.
 */
#include "platform/render/paint_key.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"

namespace platform::render {
namespace {

// FNV-1a over 64-bit words, then a final mix: fast, and no collision in practice for the
// few hundred nodes of a frame.
class KeyHasher {
  public:
    void word(std::uint64_t v) { h_ = (h_ ^ v) * 0x100000001b3ull; }
    // Hashes the bits, not the value: 0.0 and -0.0 give different keys, which costs a repaint and
    // no more.
    void number(float f) { word(std::bit_cast<std::uint32_t>(f)); }
    void color(ui::Color c) {
        word(static_cast<std::uint64_t>(c.r) | static_cast<std::uint64_t>(c.g) << 8 |
             static_cast<std::uint64_t>(c.b) << 16 | static_cast<std::uint64_t>(c.a) << 24);
    }
    void pointer(const void* p) { word(reinterpret_cast<std::uintptr_t>(p)); }
    void text(std::string_view s) {
        // The length goes in first, since the tail is padded with zero bytes: 11 characters give
        // the word 11, one word of eight characters and one holding the last three.
        word(s.size());
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t v;
            std::memcpy(&v, s.data() + i, 8);
            word(v);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, s.data() + i, s.size() - i);
        word(tail);
    }
    void picture(const render::Image* image) {
        pointer(image);
        if (!image) return;
        // The address alone would miss pixels rewritten in place; the revision tells those apart.
        word(image->revision);
        word(static_cast<std::uint64_t>(image->width) << 32 |
             static_cast<std::uint32_t>(image->height));
    }
    std::uint64_t done() const {
        // Multiplication carries bits only upwards, so the high half is folded down into the low
        // one.
        std::uint64_t x = h_;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdull;
        x ^= x >> 33;
        return x;
    }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t paintKey(const ui::UiNode& node) {
    KeyHasher h;
    const ui::Affine2& m = node.toCanvas;
    for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty, node.rect.x, node.rect.y, node.rect.width,
                    node.rect.height})
        h.number(f);
    h.color(node.tint);
    for (const auto& component : node.object->components()) {
        auto* graphic = dynamic_cast<const ui::Graphic*>(component.get());
        if (!graphic) continue;
        const bool shown = graphic->enabled() && !graphic->destroyPending();
        // A hidden graphic adds a single 0, so edits to it keep the key, while showing or hiding
        // it changes the key.
        h.word(shown);
        if (!shown) continue;
        h.color(graphic->color);
        if (auto* image = dynamic_cast<const ui::Image*>(graphic)) {
            h.word(1);
            h.picture(image->sprite.get());
            h.word(image->preserveAspect);
            h.number(image->cornerRadius);
        } else if (auto* shadow = dynamic_cast<const ui::Shadow*>(graphic)) {
            h.word(2);
            for (float f : {shadow->offset.x, shadow->offset.y, shadow->blur, shadow->cornerRadius,
                            shadow->spread})
                h.number(f);
        } else if (auto* raw = dynamic_cast<const ui::RawImage*>(graphic)) {
            h.word(3);
            h.picture(raw->texture.get());
        } else if (auto* text = dynamic_cast<const ui::Text*>(graphic)) {
            h.word(4);
            h.text(text->text);
            // Wrap takes bit 0, the alignment the bits from 1 and the size those from 8: size 24,
            // alignment 4 with wrap is 6144 + 8 + 1 = 6153.
            h.word(static_cast<std::uint64_t>(text->fontSize) << 8 |
                   static_cast<std::uint64_t>(text->alignment) << 1 | text->wrap);
            h.number(text->lineSpacing);
        }
    }
    return h.done();
}

std::uint64_t paintKey(ui::Color fade) {
    KeyHasher h;
    h.color(fade);
    return h.done();
}

std::uint64_t paintKey(const ui::GuiButtonDraw& button, Vector2 scale) {
    KeyHasher h;
    for (float f :
         {button.rect.x, button.rect.y, button.rect.width, button.rect.height, scale.x, scale.y})
        h.number(f);
    h.text(button.label);
    h.word(button.pressed);
    return h.done();
}

}  // namespace platform::render
