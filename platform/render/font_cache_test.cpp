/*
 * Draws a text through the cache and through a newly opened face and expects the same pixels and
 * metrics, then covers a font that cannot be opened. The runtime is declared before the cache in
 * each test, so the cache closes its font while the runtime still exists.
 */
#include "platform/render/font_cache.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/sdl_runtime.h"

namespace platform::render {
namespace {

// Stays at its defaults when rendering fails.
struct Rendered {
    int width = 0, height = 0, lineSkip = 0;
    std::vector<std::uint8_t> pixels;
    bool operator==(const Rendered&) const = default;
};

Rendered render(TTF_Font* font, const char* text) {
    Rendered r;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (!s) return r;
    r.width = s->w;
    r.height = TTF_FontHeight(font);
    r.lineSkip = TTF_FontLineSkip(font);
    const auto* bytes = static_cast<const std::uint8_t*>(s->pixels);
    // Copied row by row without the padding a pitch may include, whose bytes would make equal
    // pictures differ.
    for (int y = 0; y < s->h; ++y)
        r.pixels.insert(r.pixels.end(), bytes + static_cast<std::ptrdiff_t>(y) * s->pitch,
                        bytes + static_cast<std::ptrdiff_t>(y) * s->pitch + s->w * 4);
    SDL_FreeSurface(s);
    return r;
}

// The one face resized back and forth draws every size exactly as a face opened at that size:
// no glyph or metric of an earlier size survives a change.
TEST(FontCacheTest, AResizedFaceDrawsLikeAFreshOne) {
    SdlRuntime runtime(false);
    const FontFace& face = japaneseFont();
    FontCache fonts(face);
    const char* text = "コイン 10枚 Ag";
    // Sizes rise, fall and repeat; 600 is clamped to 512, and the fresh face is opened at 512 to
    // match.
    for (int size : {24, 64, 24, 13, 96, 64, 600}) {
        SCOPED_TRACE(size);
        TTF_Font* shared = fonts.font(size);
        ASSERT_NE(shared, nullptr);
        const Rendered got = render(shared, text);
        TTF_Font* fresh =
            TTF_OpenFontIndex(face.path.c_str(), std::min(size, FontCache::kMaxSize), face.index);
        ASSERT_NE(fresh, nullptr);
        const Rendered want = render(fresh, text);
        const FontCache::Metrics* metrics = fonts.metrics(size);
        ASSERT_NE(metrics, nullptr);
        EXPECT_EQ(metrics->height, TTF_FontHeight(fresh));
        EXPECT_EQ(metrics->lineSkip, TTF_FontLineSkip(fresh));
        TTF_CloseFont(fresh);
        // Two failed renderings would compare equal, so an empty one must not pass.
        EXPECT_FALSE(want.pixels.empty());
        EXPECT_TRUE(got == want);
    }
}

TEST(FontCacheTest, AMissingFontIsNullAtEverySize) {
    SdlRuntime runtime(false);
    FontCache fonts(FontFace{"/nonexistent/font.otf", 0});
    EXPECT_EQ(fonts.font(24), nullptr);
    // Another size after the failure must give null as well.
    EXPECT_EQ(fonts.font(30), nullptr);
    EXPECT_EQ(fonts.metrics(24), nullptr);
}

}  // namespace
}  // namespace platform::render
