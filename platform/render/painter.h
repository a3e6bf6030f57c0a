#pragma once
// The one drawing path of both backends: draws a frame of the design canvas onto whatever
// target the SDL renderer has — the UI of every canvas in draw order, then the scene
// transition's fade, then the immediate-mode debug buttons.
//
// Retained: the target keeps last frame's pixels, and a frame repaints only what changed
// (damage_tracker.h), clipped to the damage; a frame that changed nothing paints nothing.
// What stands still at the bottom of the list is cached as one layer (base_layer.h) and
// copied where the damage lies over it.
//
//   if (painter.prepareFrame(engine, fade, gui, scale)) { /* target selected */ painter.paint(); }

#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/render/base_layer.h"
#include "platform/render/damage_region.h"
#include "platform/render/damage_tracker.h"
#include "platform/render/font_cache.h"
#include "platform/render/image_textures.h"
#include "platform/render/layer_pixels.h"
#include "platform/render/paint_stats.h"
#include "platform/render/shape_masks.h"
#include "platform/render/text_cache.h"
#include "platform/ui/color.h"
#include "platform/ui/immediate_gui.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"

namespace platform::render {

class Painter {
  public:
    // `canvasPixels`: the renderer's target surface when it is in memory, for the painter's own
    // blended fills; null to leave every fill to SDL.
    Painter(SDL_Renderer* renderer, FontFace font, SDL_Surface* canvasPixels = nullptr);

    // Lays the frame out and finds its damage; true when there is something to paint.
    // `fade`: a full-canvas colour over the UI, none when clear. `gui`: the debug buttons in
    // screen pixels, scaled onto the canvas by `guiScale`.
    bool prepareFrame(const Engine& engine, std::optional<ui::Color> fade,
                      const std::vector<ui::GuiButtonDraw>& gui, Vector2 guiScale);
    // Paints the prepared damage onto the renderer's target.
    void paint();
    // Both, for a target that is always selected.
    void drawFrame(const Engine& engine, std::optional<ui::Color> fade,
                   const std::vector<ui::GuiButtonDraw>& gui, Vector2 guiScale);
    // The next frame repaints the whole canvas, the cached layer with it (the target's pixels
    // were lost or replaced, and the layer's texture with them).
    void invalidate();
    // The next frame repaints the whole canvas over the cached layer, which stands.
    void repaintAll() { tracker_.forget(); }
    // What the last frame painted.
    const PaintStats& lastFrame() const { return stats_; }
    // The canvas rectangles the last frame painted.
    const std::vector<PixelRect>& paintedRects() const { return damage_.rects(); }

    // The height of `text` laid out as drawText lays it out in `width` (0 when empty).
    float textHeight(const std::string& text, int size, float width, bool wrap, float lineSpacing);

    TextCache& texts() { return texts_; }
    ImageTextures& images() { return images_; }

  private:
    struct TextBlock {
        const std::vector<std::string_view>* lines = nullptr;  // the painter's, until the next
        float lineHeight = 0;
        float height = 0;
    };
    // Null font: nothing to lay out.
    std::optional<TextBlock> layoutText(const std::string& text, int& size, float width, bool wrap,
                                        float lineSpacing);
    // Entry `index` of the paint list: a node, the fade, or a debug button.
    void paintEntry(std::size_t index);
    // The canvas pixels entry `index` would paint, and those it would paint opaque, found by
    // running it without drawing.
    void measure(std::size_t index, PaintEntry& entry);
    // While measuring: widens the bounds by the quad and says to draw nothing.
    bool measured(const ui::Quad& quad);
    // While measuring: an opaque copy over `area` (canvas pixels), counted when it lies on
    // whole pixels, where every renderer paints exactly it.
    void measuredCover(const SDL_FRect& area);
    // Counts a draw over these canvas pixels, as far as the clip lets it.
    void count(const SDL_FRect& area);
    void drawNode(const ui::UiNode& node);
    void fill(const ui::UiNode& node, const Rect& rect, ui::Color color);
    void blit(const ui::UiNode& node, const Rect& rect, SDL_Texture* texture, ui::Color color);
    // An image's texture, or its copy at the drawn size where the renderer scales slowly.
    void blitImage(const ui::UiNode& node, const Rect& rect,
                   const std::shared_ptr<const Image>& image, ui::Color color);
    // `source`: the part of the texture to copy, all of it when null.
    void copy(const ui::UiNode& node, const Rect& rect, SDL_Texture* texture, ui::Color color,
              const SDL_Rect* source = nullptr);
    // The copy made by the painter itself, straight into the canvas in memory; false where
    // the renderer has to make it (no canvas in memory, or no pixels to read the texture from).
    bool copyInMemory(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& area, int flip,
                      ui::Color color);
    // A rounded rectangle over `rect` (blur 0) or its soft shadow spilling past it.
    void rounded(const ui::UiNode& node, const Rect& rect, float radius, float blur,
                 ui::Color color);
    void drawText(const ui::UiNode& node, const Rect& rect, const std::string& text, int size,
                  ui::TextAlignment alignment, bool wrap, float lineSpacing, ui::Color color);

    SDL_Renderer* renderer_;
    SDL_Surface* blendTarget_;  // null unless blendFill can draw on it
    bool scalesInSoftware_ = false;
    FontCache fonts_;
    TextCache texts_;
    ImageTextures images_;
    ShapeMasks masks_;
    // Kept from frame to frame, so that a steady frame allocates nothing.
    std::vector<ui::UiNode> nodes_;
    std::vector<std::string_view> lines_;
    std::vector<PaintEntry> entries_;  // nodes_, then the fade, then the debug buttons
    std::optional<ui::Color> fade_;
    const std::vector<ui::GuiButtonDraw>* gui_ = nullptr;
    Vector2 guiScale_;
    ui::UiNode canvasNode_;  // the whole canvas, untransformed: the fade's and buttons' node

    DamageTracker tracker_;
    DamageRegion damage_;
    BaseLayer layer_;
    LayerPixels layerPixels_;
    bool layerPossible_ = true;  // false once the renderer had nowhere to keep a layer
    PaintStats stats_;
    SDL_Rect clip_{};  // the damage rectangle being painted
    bool measuring_ = false;
    PixelRect measuredBounds_;
    PixelRect measuredCover_;
};

}  // namespace platform::render
