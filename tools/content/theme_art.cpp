#include "tools/content/theme_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/art/canvas.h"
#include "app/art/thame_style.h"
#include "tools/content/theme_scenes.h"

namespace Pallix::Content {
namespace {

using Art::Canvas;
using Art::Color;
using Art::rgb;

const Color kWhite = rgb(0xffffff);
const Color kInk = rgb(0x0b0d1a);

std::string twoDigits(int n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

// The scene of `card` at `size`.
Canvas scene(int thame, int card, Size size) {
    Canvas canvas(size.width, size.height);
    drawScene(canvas, thame, card);
    return canvas;
}

// A soft blur: the picture shrunk and stretched back with bilinear sampling.
platform::render::Image blurred(const platform::render::Image& source, int factor) {
    // A width of 540 with factor 12 shrinks to 45 before being stretched back. The lower bound of
    // 1 keeps a picture smaller than the factor from shrinking to nothing.
    const auto small = Art::resized(source, std::max(1, source.width / factor),
                                    std::max(1, source.height / factor));
    Canvas out(source.width, source.height);
    out.draw(small, 0, 0, source.width, source.height);
    return out.take();
}

}  // namespace

platform::render::Image drawWallpaper(int thame, int card, Size size) {
    Canvas canvas = scene(thame, card, size);
    // The card number, small in the lower right corner, on a frosted pill.
    const double unit = std::min<double>(size.width, size.height * 0.5625);
    // The unit is the width of the largest 9:16 picture that fits the size, and below 120 the
    // number is left out. At 1080 by 1920 it is 1080, giving text of about 45 pixels on a pill
    // about 191 wide and 77 high.
    if (unit >= 120) {
        const double text = unit * 0.042, pillH = text * 1.7, pillW = text * 4.2;
        const double x = size.width - pillW - unit * 0.04, y = size.height - pillH - unit * 0.04;
        canvas.fillRoundRect(x, y, pillW, pillH, pillH / 2, kInk, 0.45);
        canvas.text("No." + twoDigits(card), x + pillW / 2, y + pillH / 2, text, kWhite, 0.95);
    }
    return canvas.take();
}

platform::render::Image drawButton(int thame, int card, Size size) {
    // Cut from the wallpaper: the scene drawn at the icon's width, the square around its
    // subject taken out.
    const int width = std::max(1, size.width);
    // Keeps the 9:16 shape of a wallpaper, but is never less than the icon's height, so the upper
    // limit of the clamp below cannot be negative. A 16 by 16 icon uses a scene 28 high.
    const int height = std::max(size.height, width * 16 / 9);
    const Canvas full = scene(thame, card, {width, height});
    // Centres the cut on the subject and then keeps it inside the scene. With height 28, icon
    // height 16 and a focus of 0.5 the cut starts at row 6; a focus of 0.9 would give 17 and is
    // held at 12.
    const int top =
        std::clamp(static_cast<int>(height * sceneFocus(thame, card) - size.height / 2.0), 0,
                   height - size.height);
    return Art::cropped(full.image(), 0, top, size.width, size.height);
}

platform::render::Image drawBackground(int thame, Size size) {
    Canvas canvas(size.width, size.height);
    canvas.draw(blurred(scene(thame, 1, size).image(), 12), 0, 0, size.width, size.height);
    // Dimmed so that the icons and texts on top stand out.
    const Art::ThameStyle& style = Art::thameStyle(thame);
    canvas.fadeBand(0, size.height, style.deep, 0.35, 0.7);
    canvas.vignette(0.4);
    // The last argument depends on the theme number alone, 93 for theme 3, so repeated builds get
    // the same value.
    canvas.grain(0.01, static_cast<std::uint64_t>(thame) * 31u);
    return canvas.take();
}

platform::render::Image drawBanner(int thame, Size size) {
    const Art::ThameStyle& style = Art::thameStyle(thame);
    // A band of the theme's first wallpaper, across its subject.
    const int tall = std::max(size.height, size.width * 16 / 9);
    const Canvas full = scene(thame, 1, {size.width, tall});
    const int top = std::clamp(static_cast<int>(tall * sceneFocus(thame, 1) - size.height / 2.0), 0,
                               tall - size.height);
    Canvas canvas(size.width, size.height);
    canvas.draw(Art::cropped(full.image(), 0, top, size.width, size.height), 0, 0, size.width,
                size.height);
    // A shade from the left holds the title.
    for (int x = 0; x < size.width; ++x) {
        const double t = double(x) / std::max(1, size.width - 1);
        canvas.fillRect(x, 0, 1, size.height, style.deep, 0.78 * std::max(0.0, 1 - t * 1.4));
    }
    const double h = size.height;
    canvas.fillRect(h * 0.12, h * 0.2, std::max(2.0, h * 0.025), h * 0.6, style.accent, 0.95);
    const double left = h * 0.22, maxWidth = size.width * 0.62;
    canvas.shadowedText(style.japaneseName, left, h * 0.42, h * 0.3, kWhite, kInk, maxWidth, 0);
    // Large enough to read where the main menu shows the banner (at about 0.78 of its size).
    canvas.text(style.latinName, left, h * 0.72, h * 0.155, Art::mix(style.light, kWhite, 0.3),
                0.95, maxWidth, 0);
    canvas.strokeRoundRect(0, 0, size.width, size.height, h * 0.12, std::max(1.0, h * 0.015),
                           kWhite, 0.35);
    canvas.vignette(0.2);
    // Cut round along its frame: no square corner outside it.
    Canvas mask(size.width, size.height, true);
    mask.fillRoundRect(0, 0, size.width, size.height, h * 0.12, kWhite);
    canvas.clipTo(mask.image());
    return canvas.take();
}

platform::render::Image drawHeader(int thame, Size size) {
    const Art::ThameStyle& style = Art::thameStyle(thame);
    const int tall = std::max(size.height, size.width * 16 / 9);
    // Uses card 2, where banner and background use card 1. The scene does not depend on the card
    // count, so this works even with a single card.
    const Canvas full = scene(thame, 2, {size.width, tall});
    Canvas canvas(size.width, size.height);
    // The strip starts a fixed fifth of the way down instead of following the subject: a scene
    // 1137 high is cut from row 227.
    canvas.draw(blurred(Art::cropped(full.image(), 0, tall / 5, size.width, size.height), 6), 0, 0,
                size.width, size.height);
    const double h = size.height;
    canvas.fadeBand(0, h, style.deep, 0.55, 0.85);
    canvas.fadeBand(h * 0.9, h, style.accent, 0.0, 0.9);
    canvas.shadowedText(style.japaneseName, size.width / 2.0, h * 0.42, h * 0.36, kWhite, kInk,
                        size.width * 0.8);
    canvas.text(style.latinName, size.width / 2.0, h * 0.75, h * 0.13,
                Art::mix(style.light, kWhite, 0.4), 0.9, size.width * 0.8);
    return canvas.take();
}

// Takes no theme, because a single bundle with this image serves all of them.
platform::render::Image drawBannerNode(Size size) {
    Canvas canvas(size.width, size.height);
    canvas.verticalGradient(rgb(0x3a3f5a), rgb(0x1a1d2e));
    return canvas.take();
}

}  // namespace Pallix::Content
