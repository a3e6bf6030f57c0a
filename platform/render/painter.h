#pragma once
// The one drawing path of both backends: draws a frame of the design canvas onto whatever
// target the SDL renderer has — the UI of every canvas in draw order, then the scene
// transition's fade, then the immediate-mode debug buttons.

#include <optional>
#include <vector>

#include <SDL.h>

#include "platform/engine/engine.h"
#include "platform/render/font_cache.h"
#include "platform/render/image_textures.h"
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

    // `fade`: a full-canvas colour over the UI, none when clear. `gui`: the debug buttons in
    // screen pixels, scaled onto the canvas by `guiScale`.
    void drawFrame(const Engine& engine, std::optional<ui::Color> fade,
                   const std::vector<ui::GuiButtonDraw>& gui, Vector2 guiScale);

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
    void drawNode(const ui::UiNode& node);
    void fill(const ui::UiNode& node, const Rect& rect, ui::Color color);
    void blit(const ui::UiNode& node, const Rect& rect, SDL_Texture* texture, ui::Color color);
    // An image's texture, or its copy at the drawn size where the renderer scales slowly.
    void blitImage(const ui::UiNode& node, const Rect& rect,
                   const std::shared_ptr<const Image>& image, ui::Color color);
    // `source`: the part of the texture to copy, all of it when null.
    void copy(const ui::UiNode& node, const Rect& rect, SDL_Texture* texture, ui::Color color,
              const SDL_Rect* source = nullptr);
    // A rounded rectangle over `rect` (blur 0) or its soft shadow spilling past it.
    void rounded(const ui::UiNode& node, const Rect& rect, float radius, float blur,
                 ui::Color color);
    // One edge slice `piece` of `mask` over `part`, line by line (rows when acrossRows).
    void edgeLines(const ui::UiNode& node, const Rect& part, const ShapeMask& mask,
                   const SDL_Rect& piece, bool acrossRows, ui::Color color);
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
};

}  // namespace platform::render
