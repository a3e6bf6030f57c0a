#include "platform/render/painter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/blend_fill.h"
#include "platform/render/text_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace platform::render {
namespace {

SDL_Color sdl(ui::Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The rectangle of a sprite of w x h fitted inside `rect`, centred.
Rect fitted(const Rect& rect, int w, int h) {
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

void geometry(SDL_Renderer* r, const ui::Quad& q, SDL_Texture* texture, ui::Color color) {
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{{q.p[i].x, q.p[i].y}, sdl(color), {uv[i][0], uv[i][1]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, texture, v, 4, indices, 6);
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, FontFace font, SDL_Surface* canvasPixels)
    : renderer_(renderer),
      blendTarget_(canBlendFill(canvasPixels) ? canvasPixels : nullptr),
      fonts_(std::move(font)),
      texts_(renderer, fonts_),
      images_(renderer) {}

void Painter::drawFrame(const Engine& engine, std::optional<ui::Color> fade,
                        const std::vector<ui::GuiButtonDraw>& gui, Vector2 guiScale) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    for (const auto& node : ui::layoutUi(engine))
        drawNode(node);

    ui::UiNode canvas;
    canvas.rect = {0, 0, static_cast<float>(ui::kCanvasWidth),
                   static_cast<float>(ui::kCanvasHeight)};
    if (fade && fade->a > 0) fill(canvas, canvas.rect, *fade);

    for (const auto& button : gui) {
        Rect r{button.rect.x * guiScale.x, button.rect.y * guiScale.y,
               button.rect.width * guiScale.x, button.rect.height * guiScale.y};
        fill(canvas, r,
             button.pressed ? ui::Color{140, 140, 140, 230} : ui::Color{50, 50, 50, 200});
        int size = static_cast<int>(std::clamp(r.height * 0.4f, 12.0f, 64.0f));
        drawText(canvas, r, button.label, size, ui::TextAlignment::MiddleCenter, false, 1,
                 ui::Color::white());
    }
    images_.sweep();
}

void Painter::drawNode(const ui::UiNode& node) {
    for (const auto& component : node.object->components()) {
        auto* graphic = dynamic_cast<const ui::Graphic*>(component.get());
        if (!graphic || !graphic->enabled() || graphic->destroyPending()) continue;
        ui::Color color = graphic->color * node.tint;
        if (color.a == 0) continue;
        if (auto* image = dynamic_cast<const ui::Image*>(graphic)) {
            SDL_Texture* texture = images_.texture(image->sprite);
            if (!image->sprite)
                fill(node, node.rect, color);
            else if (texture)
                blit(node,
                     image->preserveAspect
                         ? fitted(node.rect, image->sprite->width, image->sprite->height)
                         : node.rect,
                     texture, color);
        } else if (auto* raw = dynamic_cast<const ui::RawImage*>(graphic)) {
            if (SDL_Texture* texture = images_.texture(raw->texture))
                blit(node, node.rect, texture, color);
        } else if (auto* text = dynamic_cast<const ui::Text*>(graphic)) {
            drawText(node, node.rect, text->text, text->fontSize, text->alignment, text->wrap,
                     text->lineSpacing, color);
        }
    }
}

void Painter::fill(const ui::UiNode& node, const Rect& rect, ui::Color color) {
    ui::Quad q = ui::canvasQuad(node, rect);
    if (node.toCanvas.axisAligned()) {
        SDL_FRect r = bounds(q);
        if (blendTarget_) {
            SDL_RenderFlush(renderer_);  // what was queued before lies beneath
            blendFill(blendTarget_, r, color);
            return;
        }
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &r);
    } else {
        geometry(renderer_, q, nullptr, color);
    }
}

void Painter::blit(const ui::UiNode& node, const Rect& rect, SDL_Texture* texture,
                   ui::Color color) {
    // An opaque picture under a translucent tint is blended for this copy only.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    const bool blendOnce = mode == SDL_BLENDMODE_NONE && color.a < 255;
    if (blendOnce) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    copy(node, rect, texture, color);
    if (blendOnce) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

void Painter::copy(const ui::UiNode& node, const Rect& rect, SDL_Texture* texture,
                   ui::Color color) {
    ui::Quad q = ui::canvasQuad(node, rect);
    if (node.toCanvas.axisAligned()) {
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_FRect r = bounds(q);
        int flip = (node.toCanvas.a < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                   (node.toCanvas.d < 0 ? SDL_FLIP_VERTICAL : 0);
        // The plain copy when nothing is mirrored: the software renderer's Ex path goes
        // through a temporary surface even for a zero angle.
        if (flip == 0)
            SDL_RenderCopyF(renderer_, texture, nullptr, &r);
        else
            SDL_RenderCopyExF(renderer_, texture, nullptr, &r, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
    } else {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        geometry(renderer_, q, texture, color);
    }
}

void Painter::drawText(const ui::UiNode& node, const Rect& rect, const std::string& text, int size,
                       ui::TextAlignment alignment, bool wrap, float lineSpacing, ui::Color color) {
    if (text.empty()) return;
    size = std::clamp(size, FontCache::kMinSize, FontCache::kMaxSize);
    TTF_Font* font = fonts_.font(size);
    if (!font) return;
    auto lines = breakLines(text, rect.width, wrap,
                            [&](std::string_view line) { return texts_.measure(line, size); });
    float lineHeight = static_cast<float>(TTF_FontLineSkip(font)) * std::max(lineSpacing, 0.0f);
    float fontHeight = static_cast<float>(TTF_FontHeight(font));
    float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + fontHeight;

    int column = static_cast<int>(alignment) % 3;  // left, centre, right
    int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    float top = row == 0   ? rect.y
                : row == 1 ? rect.y + (rect.height - blockHeight) / 2
                           : rect.y + rect.height - blockHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine* line = texts_.line(lines[i], size);
        if (!line) continue;
        float w = static_cast<float>(line->width);
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.x + (rect.width - w) / 2
                                : rect.x + rect.width - w;
        Rect dst{x, top + lineHeight * static_cast<float>(i), w, static_cast<float>(line->height)};
        blit(node, dst, line->texture, color);
    }
}

}  // namespace platform::render
