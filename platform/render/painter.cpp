/*
 * Turns a laid-out UI into pixels, repainting only the parts of the canvas that changed.
 * prepareFrame() lists the frame's entries with their keys, lets the tracker turn differences into
 * damage rectangles and reports whether there are any; paint() then draws, rectangle by rectangle,
 * the entries that touch them. Both rest on the same drawing methods, which record where they
 * would draw instead of drawing while measuring_ is set. paint() reads the nodes, fade and buttons
 * that prepareFrame() left in the members, so the two run in that order. With a canvas in memory,
 * much of the drawing writes its pixels directly.
 */
#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/blend_copy.h"
#include "platform/render/blend_fill.h"
#include "platform/render/paint_key.h"
#include "platform/render/text_layout.h"
#include "platform/render/texture_pixels.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"

namespace platform::render {
namespace {

PixelRect canvasBounds() {
    return {0, 0, ui::kCanvasWidth, ui::kCanvasHeight};
}

SDL_Color sdl(ui::Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The rectangle of a sprite of w x h fitted inside `rect`, centred.
Rect fitted(const Rect& rect, int w, int h) {
    // A sprite without a size would divide by zero, so such a call gets the rectangle back
    // unchanged. Otherwise the tighter side decides: 100 x 50 in 200 x 200 scales by 2, not 4, and
    // sits 50 below the top.
    if (w <= 0 || h <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    float s = std::min(rect.width / static_cast<float>(w), rect.height / static_cast<float>(h));
    float fw = static_cast<float>(w) * s, fh = static_cast<float>(h) * s;
    return {rect.x + (rect.width - fw) / 2, rect.y + (rect.height - fh) / 2, fw, fh};
}

SDL_FRect bounds(const ui::Quad& q) {
    float x0 = std::min(q.p[0].x, q.p[2].x), x1 = std::max(q.p[0].x, q.p[2].x);
    float y0 = std::min(q.p[0].y, q.p[2].y), y1 = std::max(q.p[0].y, q.p[2].y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Draws the quad as two triangles. A source in texture pixels becomes coordinates from 0 to 1: x
// 10 and width 20 in a texture 40 wide run from 0.25 to 0.75. Without a source, or when the
// texture's size cannot be read, the whole texture is used.
void geometry(SDL_Renderer* r, const ui::Quad& q, SDL_Texture* texture, ui::Color color,
              const SDL_Rect* source = nullptr) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int tw = 0, th = 0;
    if (source && texture && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 && tw > 0 &&
        th > 0) {
        u0 = static_cast<float>(source->x) / static_cast<float>(tw);
        v0 = static_cast<float>(source->y) / static_cast<float>(th);
        u1 = static_cast<float>(source->x + source->w) / static_cast<float>(tw);
        v1 = static_cast<float>(source->y + source->h) / static_cast<float>(th);
    }
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{{q.p[i].x, q.p[i].y}, sdl(color), {uv[i][0], uv[i][1]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, texture, v, 4, indices, 6);
}

}  // namespace

// blendTarget_ switches between two ways of painting: set, fills and copies can write into the
// canvas's memory; null, they go through SDL. layerPixels_ is built from it, so blendTarget_ has
// to be declared first in the class, members being initialised in the order of declaration.
Painter::Painter(SDL_Renderer* renderer, FontFace font, SDL_Surface* canvasPixels)
    : renderer_(renderer),
      blendTarget_(canBlendFill(canvasPixels) ? canvasPixels : nullptr),
      fonts_(std::move(font)),
      texts_(renderer, fonts_),
      images_(renderer),
      damage_(canvasBounds()),
      layer_(canvasBounds()),
      layerPixels_(renderer, blendTarget_) {
    canvasNode_.rect = {0, 0, static_cast<float>(ui::kCanvasWidth),
                        static_cast<float>(ui::kCanvasHeight)};
    scalesInSoftware_ = rendersInSoftware(renderer);
}

namespace {

// Ids of the entries that are not nodes; no object lives at these addresses.
const void* fadeId() {
    return reinterpret_cast<const void*>(std::uintptr_t{1});
}
const void* buttonId(std::size_t i) {
    return reinterpret_cast<const void*>(std::uintptr_t{2} + i);
}

}  // namespace

// The entries go in as nodes, then fade, then buttons. That is the painting order, and
// paintEntry() turns an index back into its source by the same order, so the two have to change
// together. False means no damage, and the canvas can stay as it is.
bool Painter::prepareFrame(const Engine& engine, std::optional<ui::Color> fade,
                           const std::vector<ui::GuiButtonDraw>& gui, Vector2 guiScale) {
    stats_ = PaintStats{};
    fade_ = fade && fade->a > 0 ? fade : std::nullopt;
    // Kept as a pointer: the caller's list has to live, unchanged, until paint() is done.
    gui_ = &gui;
    guiScale_ = guiScale;
    ui::layoutUi(engine, nodes_);
    entries_.clear();
    for (const auto& node : nodes_)
        entries_.push_back({node.object, paintKey(node), {}});
    if (fade_) entries_.push_back({fadeId(), paintKey(*fade_), {}});
    for (std::size_t i = 0; i < gui.size(); ++i)
        entries_.push_back({buttonId(i), paintKey(gui[i], guiScale), {}});
    damage_.clear();
    // measure() draws entry i from nodes_, fade_ and gui_, so these have to hold the new frame
    // before the comparison starts.
    tracker_.compare(
        entries_,
        [this](std::size_t i, PaintEntry& entry) {
            ++stats_.measuredNodes;
            measure(i, entry);
        },
        damage_);
    // The tracker keeps this frame's entries; entries_ holds the last frame's until cleared.
    if (layerPossible_) layer_.update(tracker_.last(), damage_, stats_.layerMade);
    if (std::size_t top = 0; layer_.top(top)) stats_.layerEntries = static_cast<int>(top + 1);
    stats_.damagedPixels = damage_.area();
    stats_.damageRects = static_cast<int>(damage_.rects().size());
    return !damage_.empty();
}

void Painter::invalidate() {
    tracker_.forget();
    layer_.drop();
    layerPixels_.release();
}

// Each damage rectangle is painted alone, from bottom to top under its own clip. It starts from
// the highest ground there is: an opaque picture covering it, the kept layer, or a black clear.
void Painter::paint() {
    const std::vector<PaintEntry>& entries = tracker_.last();
    std::size_t top = 0;
    bool layered = layer_.top(top);
    if (layered && !layerPixels_.make()) {
        // Nowhere to keep it (a canvas that is not in memory): painted as it is.
        layer_.drop();
        layerPossible_ = layered = false;
    }
    stats_.layerEntries = layered ? static_cast<int>(top + 1) : 0;
    for (const PixelRect& r : damage_.rects()) {
        // Kept in a member as well, since the blends in memory do not pass through SDL's clip and
        // are handed this one.
        clip_ = {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(renderer_, &clip_);
        // Whatever lies under the topmost opaque picture over the whole rectangle is hidden
        // by it: neither cleared nor painted.
        std::size_t first = entries.size();
        // Searches downwards and stops one past the topmost covering entry, or at 0 when there is
        // none. If entry 3 covers the rectangle, first stops at 4 and then steps back to 3, so the
        // picture itself is painted.
        while (first > 0 && !entries[first - 1].cover.contains(r))
            --first;
        const bool covered = first > 0;
        if (covered) --first;
        // The layer stands for everything up to its top, unless a picture above it hides it.
        const bool underLayer = layered && (!covered || first <= top);
        // With the layer's top at 4, a cover at entry 6 hides it, and it is neither read nor
        // written here. A cover at 2, or none, leaves it in play: current pixels are copied back,
        // stale ones are painted anew and stored.
        const bool fromLayer = underLayer && !layer_.stale(r);
        const bool storeLayer = underLayer && !fromLayer;
        if (fromLayer) {
            layerPixels_.restore(r);
            count({static_cast<float>(clip_.x), static_cast<float>(clip_.y),
                   static_cast<float>(clip_.w), static_cast<float>(clip_.h)});
            stats_.layerCopiedPixels += r.area();
            first = top + 1;
        } else if (!covered) {
            // Blending is off for the clear, so that black replaces the last frame's pixels; it
            // goes back on below for translucent fills.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderFillRect(renderer_, &clip_);
            count({static_cast<float>(clip_.x), static_cast<float>(clip_.y),
                   static_cast<float>(clip_.w), static_cast<float>(clip_.h)});
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (std::size_t i = first; i < entries.size(); ++i) {
            if (entries[i].bounds.intersects(r)) paintEntry(i);
            // Stored even when the top entry itself misses the rectangle, since entries below it
            // may have painted there. It has to happen before entry top + 1 is drawn, or that
            // entry would end up in the layer.
            if (storeLayer && i == top) {
                layerPixels_.store(r);
                layer_.stored(r);
                stats_.layerStoredPixels += r.area();
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    stats_.presented = !damage_.empty();
    images_.sweep();
}

void Painter::drawFrame(const Engine& engine, std::optional<ui::Color> fade,
                        const std::vector<ui::GuiButtonDraw>& gui, Vector2 guiScale) {
    if (prepareFrame(engine, fade, gui, guiScale)) paint();
}

void Painter::paintEntry(std::size_t index) {
    // Undoes the order of prepareFrame(): with 10 nodes and a fade, index 10 is the fade and 11
    // the first button; without a fade, 10 is the first button.
    if (index < nodes_.size()) return drawNode(nodes_[index]);
    index -= nodes_.size();
    if (fade_) {
        if (index == 0) return fill(canvasNode_, canvasNode_.rect, *fade_);
        --index;
    }
    const ui::GuiButtonDraw& button = (*gui_)[index];
    Rect r{button.rect.x * guiScale_.x, button.rect.y * guiScale_.y,
           button.rect.width * guiScale_.x, button.rect.height * guiScale_.y};
    fill(canvasNode_, r,
         button.pressed ? ui::Color{140, 140, 140, 230} : ui::Color{50, 50, 50, 200});
    int size = static_cast<int>(std::clamp(r.height * 0.4f, 12.0f, 64.0f));
    drawText(canvasNode_, r, button.label, size, ui::TextAlignment::MiddleCenter, false, 1,
             ui::Color::white());
}

// Runs the entry's ordinary drawing with measuring_ set, so the bounds come from the same geometry
// as the pixels. A new drawing method has to check measured() or measuring_ before it draws, or it
// would paint during prepareFrame().
void Painter::measure(std::size_t index, PaintEntry& entry) {
    measuring_ = true;
    measuredBounds_ = measuredCover_ = {};
    paintEntry(index);
    measuring_ = false;
    entry.bounds = measuredBounds_.intersection(canvasBounds());
    entry.cover = measuredCover_.intersection(canvasBounds());
}

void Painter::measuredCover(const SDL_FRect& area) {
    const auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-4f; };
    // A cover hides what is beneath, so it may not claim an edge pixel that is only partly filled:
    // an area starting at 10.5 gives no cover, while 10.00005 passes as rounding error.
    if (!whole(area.x) || !whole(area.y) || !whole(area.w) || !whole(area.h)) return;
    const PixelRect cover{static_cast<int>(std::lround(area.x)),
                          static_cast<int>(std::lround(area.y)),
                          static_cast<int>(std::lround(area.x + area.w)),
                          static_cast<int>(std::lround(area.y + area.h))};
    // One rectangle is kept: the larger.
    if (cover.area() > measuredCover_.area()) measuredCover_ = cover;
}

// True tells the caller to stop, as its area has been recorded; outside measuring nothing is
// touched. x from 10.2 to 20.7 becomes 9 to 22, and the areas of one entry grow into a single
// rectangle.
bool Painter::measured(const ui::Quad& q) {
    if (!measuring_) return false;
    const SDL_FRect b = bounds(q);
    // Outwards to whole pixels and one more: the renderers round a drawn rectangle in
    // different ways, and a filtered copy reaches into the pixels around it.
    const PixelRect r{static_cast<int>(std::floor(b.x)) - 1, static_cast<int>(std::floor(b.y)) - 1,
                      static_cast<int>(std::ceil(b.x + b.w)) + 1,
                      static_cast<int>(std::ceil(b.y + b.h)) + 1};
    measuredBounds_ = measuredBounds_.united(r);
    return true;
}

void Painter::count(const SDL_FRect& area) {
    ++stats_.drawCalls;
    const PixelRect drawn{
        static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
        static_cast<int>(std::ceil(area.x + area.w)), static_cast<int>(std::ceil(area.y + area.h))};
    stats_.paintedPixels +=
        drawn.intersection({clip_.x, clip_.y, clip_.x + clip_.w, clip_.y + clip_.h}).area();
}

// paintKey() uses the same test for a shown graphic. A field read below has to be hashed there as
// well, or a change to it goes unpainted.
void Painter::drawNode(const ui::UiNode& node) {
    for (const auto& component : node.object->components()) {
        auto* graphic = dynamic_cast<const ui::Graphic*>(component.get());
        if (!graphic || !graphic->enabled() || graphic->destroyPending()) continue;
        ui::Color color = graphic->color * node.tint;
        if (color.a == 0) continue;
        if (auto* image = dynamic_cast<const ui::Image*>(graphic)) {
            if (!image->sprite && image->cornerRadius > 0)
                rounded(node, node.rect, image->cornerRadius, 0, color);
            else if (!image->sprite)
                fill(node, node.rect, color);
            else
                blitImage(node,
                          image->preserveAspect
                              ? fitted(node.rect, image->sprite->width, image->sprite->height)
                              : node.rect,
                          image->sprite, color);
        } else if (auto* shadow = dynamic_cast<const ui::Shadow*>(graphic)) {
            const Rect& r = node.rect;
            // Spread grows the box on each side and the offset moves it: a 100 x 50 node at (0, 0)
            // with spread 4 and offset (0, 6) casts a box of 108 x 58 at (-4, 2).
            const float s = shadow->spread;
            rounded(node,
                    {r.x + shadow->offset.x - s, r.y + shadow->offset.y - s, r.width + 2 * s,
                     r.height + 2 * s},
                    shadow->cornerRadius, shadow->blur, color);
        } else if (auto* raw = dynamic_cast<const ui::RawImage*>(graphic)) {
            blitImage(node, node.rect, raw->texture, color);
        } else if (auto* text = dynamic_cast<const ui::Text*>(graphic)) {
            drawText(node, node.rect, text->text, text->fontSize, text->alignment, text->wrap,
                     text->lineSpacing, color);
        }
    }
}

void Painter::fill(const ui::UiNode& node, const Rect& rect, ui::Color color) {
    ui::Quad q = ui::canvasQuad(node, rect);
    if (measured(q)) return;
    count(bounds(q));
    if (node.toCanvas.axisAligned()) {
        SDL_FRect r = bounds(q);
        if (blendTarget_) {
            SDL_RenderFlush(renderer_);  // what was queued before lies beneath
            blendFill(blendTarget_, r, color, &clip_);
            return;
        }
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
    } else {
        geometry(renderer_, q, nullptr, color);
    }
}

void Painter::blitImage(const ui::UiNode& node, const Rect& rect,
                        const std::shared_ptr<const Image>& image, ui::Color color) {
    // The texture is made here already, because its blend mode is where ImageTextures records
    // whether a picture is opaque. Only an opaque picture, with no translucent tint and no
    // rotation, can hide what is under it.
    if (measuring_) {
        const ui::Quad q = ui::canvasQuad(node, rect);
        measured(q);
        SDL_Texture* texture = images_.texture(image);
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (texture && color.a == 255 && node.toCanvas.axisAligned() &&
            SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == SDL_BLENDMODE_NONE)
            measuredCover(bounds(q));
        return;
    }
    SDL_Texture* texture = images_.texture(image);
    if (!texture) return;
    if (scalesInSoftware_ && node.toCanvas.axisAligned()) {
        // The software renderer draws the whole pixels it truncates the rectangle to: a copy
        // already of that size is copied, not scaled. A node scaled (an animation, mostly)
        // draws at a new size every frame, too many copies to make: in memory it is picked
        // from the nearest of a few sizes.
        const SDL_FRect r = bounds(ui::canvasQuad(node, rect));
        const bool scaled = std::fabs(node.toCanvas.a) != 1 || std::fabs(node.toCanvas.d) != 1;
        // Truncated to match the renderer: 99.6 wide asks for a copy 99 wide.
        const int w = static_cast<int>(r.w), h = static_cast<int>(r.h);
        texture = scaled && blendTarget_ ? images_.textureNear(image, w, h)
                                         : images_.textureFor(image, w, h);
    }
    blit(node, rect, texture, color);
}

void Painter::blit(const ui::UiNode& node, const Rect& rect, SDL_Texture* texture,
                   ui::Color color) {
    // An opaque picture under a translucent tint is blended for this copy only.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    // The texture is shared between draws, so the mode is put back: left at BLEND, the picture
    // would lose its plain copy and blitImage() would no longer take it for a cover while
    // measuring.
    const bool blendOnce = mode == SDL_BLENDMODE_NONE && color.a < 255;
    if (blendOnce) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    copy(node, rect, texture, color);
    if (blendOnce) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

void Painter::copy(const ui::UiNode& node, const Rect& rect, SDL_Texture* texture, ui::Color color,
                   const SDL_Rect* source) {
    ui::Quad q = ui::canvasQuad(node, rect);
    if (measured(q)) return;
    count(bounds(q));
    if (node.toCanvas.axisAligned()) {
        SDL_FRect r = bounds(q);
        // bounds() sorts the corners and loses any mirroring, so the signs of the scale bring it
        // back.
        int flip = (node.toCanvas.a < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                   (node.toCanvas.d < 0 ? SDL_FLIP_VERTICAL : 0);
        if (copyInMemory(texture, source, r, flip, color)) return;
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        // The plain copy when nothing is mirrored: the software renderer's Ex path goes
        // through a temporary surface even for a zero angle.
        if (flip == 0)
            SDL_RenderCopyF(renderer_, texture, source, &r);
        else
            SDL_RenderCopyExF(renderer_, texture, source, &r, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
    } else {
        // The tint travels in the vertices here, so the texture's own modulation is set to
        // neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        geometry(renderer_, q, texture, color, source);
    }
}

// False means that nothing has been drawn and copy() goes on with SDL. That is the outcome without
// a canvas in memory, without readable texture pixels, or with a blend mode other than NONE and
// BLEND.
bool Painter::copyInMemory(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& area,
                           int flip, ui::Color color) {
    if (!blendTarget_ || !scalesInSoftware_) return false;
    const std::optional<PixelView> pixels = texturePixels(texture);
    if (!pixels) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    if (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE) return false;
    SDL_RenderFlush(renderer_);  // what was queued before lies beneath
    // Position and size truncated apart, as the software renderer places a copy.
    const CopyPlacement placement{source ? *source : SDL_Rect{0, 0, pixels->width, pixels->height},
                                  {static_cast<int>(area.x), static_cast<int>(area.y),
                                   static_cast<int>(area.w), static_cast<int>(area.h)},
                                  (flip & SDL_FLIP_HORIZONTAL) != 0,
                                  (flip & SDL_FLIP_VERTICAL) != 0};
    blendCopy(blendTarget_, *pixels, placement, color, mode == SDL_BLENDMODE_BLEND, &clip_);
    return true;
}

// A radius beyond half the shorter side is cut down to it: 30 on a 100 x 40 box becomes 20. With
// neither radius nor blur left, no mask is needed. An unrotated shape is built at its final pixel
// size; a rotated one stretches pieces of a small mask through the node's transform.
void Painter::rounded(const ui::UiNode& node, const Rect& rect, float radius, float blur,
                      ui::Color color) {
    // The mask is made in canvas pixels at the node's scale, so a shape drawn at scale 1
    // lands on whole pixels like the rest of the UI.
    const int r = static_cast<int>(std::lround(
        std::clamp(radius, 0.0f, std::max(0.0f, std::min(rect.width, rect.height) / 2))));
    const int b = static_cast<int>(std::lround(std::max(blur, 0.0f)));
    if (r == 0 && b == 0) return fill(node, rect, color);
    const ShapeMask& mask = masks_.roundedRect(r, b);
    // Blur reaches past the box by the mask's margin, so the area drawn and measured grows by that
    // on each side.
    const float spill = static_cast<float>(mask.margin);
    const Rect area{rect.x - spill, rect.y - spill, rect.width + 2 * spill,
                    rect.height + 2 * spill};
    if (measured(ui::canvasQuad(node, area))) return;
    const ui::Affine2& m = node.toCanvas;
    if (m.axisAligned() && std::fabs(m.a) > 1e-6f && std::fabs(m.d) > 1e-6f) {
        // Unrotated: the whole shape made once at its size in canvas pixels and drawn as it is,
        // on whole pixels (a scaled copy would sample differently when clipped).
        const SDL_FRect box = bounds(ui::canvasQuad(node, area));
        // Edges are rounded, not sizes, so that shapes sharing an edge still meet: a box at 10.4,
        // 20.4 wide, runs from 10 to 31 and is 21 wide.
        const int x0 = static_cast<int>(std::lround(box.x));
        const int y0 = static_cast<int>(std::lround(box.y));
        const int x1 = static_cast<int>(std::lround(box.x + box.w));
        const int y1 = static_cast<int>(std::lround(box.y + box.h));
        const float scale = std::fabs(m.a);
        const int radiusPx = static_cast<int>(std::lround(r * scale));
        const int blurPx = static_cast<int>(std::lround(b * scale));
        const int w = x1 - x0, h = y1 - y0;
        auto shape = masks_.roundedRectAt(w, h, radiusPx, blurPx);
        if (!shape) return;
        // In memory the bands are blended straight from the mask; a renderer copies them.
        SDL_Texture* texture = blendTarget_ ? nullptr : images_.texture(shape);
        if (!blendTarget_ && !texture) return;
        // The edge bands from the mask, the flat middle as a fill: a blended, tinted copy
        // costs many times a fill of the same pixels.
        const ShapeMask& sized = masks_.roundedRect(radiusPx, blurPx);
        // Capped at half the size so that opposite bands never overlap, which would blend their
        // pixels twice. At 100 x 60 with a border of 20: top and bottom bands of 100 x 20, sides
        // of 20 x 20, and a 60 x 20 middle.
        const int kx = std::min(sized.border, w / 2), ky = std::min(sized.border, h / 2);
        const SDL_Rect bands[4] = {{0, 0, w, ky},
                                   {0, h - ky, w, ky},
                                   {0, ky, kx, h - 2 * ky},
                                   {w - kx, ky, kx, h - 2 * ky}};
        for (const SDL_Rect& band : bands) {
            if (band.w <= 0 || band.h <= 0) continue;
            if (blendTarget_) {
                const SDL_FRect area{static_cast<float>(x0 + band.x),
                                     static_cast<float>(y0 + band.y), static_cast<float>(band.w),
                                     static_cast<float>(band.h)};
                count(area);
                SDL_RenderFlush(renderer_);
                blendMask(blendTarget_, x0 + band.x, y0 + band.y, *shape, band, color, &clip_);
                continue;
            }
            // The bands are in canvas pixels already; going through `node` would apply its
            // transform a second time.
            copy(canvasNode_,
                 {static_cast<float>(x0 + band.x), static_cast<float>(y0 + band.y),
                  static_cast<float>(band.w), static_cast<float>(band.h)},
                 texture, color, &band);
        }
        ui::Color middle = color;
        // The middle is flat, so the mask's share there scales the colour's alpha: 200 at 0.5
        // fills with 100.
        middle.a = static_cast<std::uint8_t>(std::lround(color.a * sized.middleAlpha));
        if (middle.a > 0 && w > 2 * kx && h > 2 * ky)
            fill(canvasNode_,
                 {static_cast<float>(x0 + kx), static_cast<float>(y0 + ky),
                  static_cast<float>(w - 2 * kx), static_cast<float>(h - 2 * ky)},
                 middle);
        return;
    }
    SDL_Texture* texture = images_.texture(mask.image);
    if (!texture) return fill(node, rect, color);
    const int k = mask.border;
    // Corners shrink together where the area is smaller than two of them.
    const float c = std::min({static_cast<float>(k), area.width / 2, area.height / 2});
    if (c <= 0) return;
    const float xs[4] = {area.x, area.x + c, area.x + area.width - c, area.x + area.width};
    const float ys[4] = {area.y, area.y + c, area.y + area.height - c, area.y + area.height};
    // Along each axis the mask is k border pixels, one middle pixel and k more. A k of 12 gives
    // cuts at 0, 12, 13 and 25, and that one pixel stretches over the whole middle.
    const int src[4] = {0, k, k + 1, 2 * k + 1};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect part{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // A 30 x 60 area with k at 20 gets corners of 15 and no middle column; those empty
            // parts are passed over.
            if (part.width <= 0 || part.height <= 0) continue;
            if (row == 1 && col == 1) {
                ui::Color middle = color;
                middle.a = static_cast<std::uint8_t>(std::lround(color.a * mask.middleAlpha));
                if (middle.a > 0) fill(node, part, middle);
                continue;
            }
            const SDL_Rect piece{src[col], src[row], src[col + 1] - src[col],
                                 src[row + 1] - src[row]};
            copy(node, part, texture, color, &piece);
        }
}

// Clamps `size` in the caller's variable too, so that lines are measured and drawn at one size.
// The block points at lines_, which the next layoutText() overwrites, so it must be used up before
// then. Empty text or a missing font gives nothing.
std::optional<Painter::TextBlock> Painter::layoutText(const std::string& text, int& size,
                                                      float width, bool wrap, float lineSpacing) {
    if (text.empty()) return std::nullopt;
    size = std::clamp(size, FontCache::kMinSize, FontCache::kMaxSize);
    TTF_Font* font = fonts_.font(size);
    if (!font) return std::nullopt;
    TextBlock block;
    breakLines(
        text, width, wrap, [&](std::string_view line) { return texts_.measure(line, size); },
        lines_);
    block.lines = &lines_;
    block.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * std::max(lineSpacing, 0.0f);
    // The last line counts with the font's height, not the line skip: three lines with a skip of
    // 40 and a height of 38 take 2 * 40 + 38 = 118.
    block.height = block.lineHeight * static_cast<float>(lines_.size() - 1) +
                   static_cast<float>(TTF_FontHeight(font));
    return block;
}

float Painter::textHeight(const std::string& text, int size, float width, bool wrap,
                          float lineSpacing) {
    auto block = layoutText(text, size, width, wrap, lineSpacing);
    return block ? block->height : 0;
}

void Painter::drawText(const ui::UiNode& node, const Rect& rect, const std::string& text, int size,
                       ui::TextAlignment alignment, bool wrap, float lineSpacing, ui::Color color) {
    auto block = layoutText(text, size, rect.width, wrap, lineSpacing);
    if (!block) return;
    // Relies on the alignments being numbered row by row: 5 gives column 2 and row 1, so right and
    // middle.
    int column = static_cast<int>(alignment) % 3;  // left, centre, right
    int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    float top = row == 0   ? rect.y
                : row == 1 ? rect.y + (rect.height - block->height) / 2
                           : rect.y + rect.height - block->height;
    const std::vector<std::string_view>& lines = *block->lines;
    if (measuring_) {
        // The widest line across the whole block, without making a texture.
        float widest = 0;
        for (std::string_view line : lines)
            widest = std::max(widest, texts_.measure(line, size));
        const float x = column == 0   ? rect.x
                        : column == 1 ? rect.x + (rect.width - widest) / 2
                                      : rect.x + rect.width - widest;
        measured(ui::canvasQuad(node, {x - 2, top - 2, widest + 4, block->height + 4}));
        return;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine* line = texts_.line(lines[i], size);
        // A line that yields nothing is left out but keeps its place, since the position goes by
        // i.
        if (!line) continue;
        float w = static_cast<float>(line->width);
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.x + (rect.width - w) / 2
                                : rect.x + rect.width - w;
        Rect dst{x, top + block->lineHeight * static_cast<float>(i), w,
                 static_cast<float>(line->height)};
        blit(node, dst, line->texture, color);
    }
}

}  // namespace platform::render
