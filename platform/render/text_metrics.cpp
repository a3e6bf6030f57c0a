/*
 * Gives a text's height from the open painter, or from a rough estimate when there is none. Both
 * paths take the same font size, width, wrapping and line spacing.
 */
#include "platform/render/text_metrics.h"

#include <cmath>

#include "platform/render/painter.h"
#include "platform/render/render_service.h"
#include "platform/render/text_layout.h"

namespace platform::render {

namespace {
constexpr float kLineSkipPerSize = 1.45f;  // Noto Sans CJK's line skip over its size

float estimate(const ui::Text& text, float width) {
    const float size = static_cast<float>(text.fontSize);
    auto lines = breakLines(text.text, width, text.wrap, [&](std::string_view line) {
        float ems = 0;
        // Counts characters by skipping continuation bytes: at size 20, "ab" is 22 wide and "あ" is
        // 20.
        for (unsigned char c : line)
            if ((c & 0xC0) != 0x80) ems += c < 0x80 ? 0.55f : 1.0f;
        return ems * size;
    });
    // Line spacing stretches the gaps but not the last line: size 20, two lines and spacing 1.5
    // give 43.5 + 29 = 72.5. There is at least one line, so the subtraction cannot wrap.
    return size * kLineSkipPerSize * text.lineSpacing * static_cast<float>(lines.size() - 1) +
           size * kLineSkipPerSize;
}
}  // namespace

float preferredTextHeight(Engine& engine, const ui::Text& text, float width) {
    if (text.text.empty()) return 0;
    if (Painter* painter = engine.service<RenderService>().painter())
        return painter->textHeight(text.text, text.fontSize, width, text.wrap, text.lineSpacing);
    return estimate(text, width);
}

}  // namespace platform::render
