/*
 * Lays out three still screens on a 1080 by 1920 plane from pictures drawn beforehand. Each
 * builder makes an inactive root with a canvas, then hangs placed objects under it and returns the
 * root. Creation order matters: the full-screen background comes first and whatever lies on it
 * follows. Positions are fixed numbers, so the room for banners, icons and card backs is limited,
 * as noted at each loop.
 */
#include "tools/gallery/gallery_screens.h"

#include <string>

#include "app/art/thame_style.h"
#include "app/ui/layout_kit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"

namespace Pallix::Gallery {

namespace {

using platform::GameObject;
using platform::Rect;
using platform::ui::Color;

GameObject& screen(platform::Engine& engine, const char* name) {
    GameObject& o = engine.createObject(name);
    o.addComponent<platform::ui::Canvas>();
    // Left inactive, so several screens can exist in one engine without showing together; the
    // caller has to activate the one it wants.
    o.setActive(false);
    return o;
}

// The rect is relative to the parent, so moving a parent carries its children along.
GameObject& placed(GameObject& parent, const char* name, const Rect& rect) {
    GameObject& o = parent.engine().createObject(name, &parent);
    o.addComponent<platform::ui::RectTransform>().place(rect);
    return o;
}

// `radius` should match the corners of what casts the shadow, or the shadow's outline will not
// follow it.
void shadowUnder(GameObject& o, float radius, float blur, float drop) {
    auto& s = o.addComponent<platform::ui::Shadow>();
    s.cornerRadius = radius;
    s.blur = blur;
    s.offset = {0, drop};
    s.color = Color::black(140);
}

GameObject& picture(GameObject& parent, const char* name, const Rect& rect, const Picture& art,
                    float shadowBlur = 0, float shadowRadius = 0) {
    GameObject& o = placed(parent, name, rect);
    // A blur of 0 means no shadow at all; otherwise it falls by half the blur, so 24 drops it by
    // 12.
    if (shadowBlur > 0) shadowUnder(o, shadowRadius, shadowBlur, shadowBlur / 2);
    o.addComponent<platform::ui::Image>().sprite = art;
    return o;
}

void text(GameObject& parent, const Rect& rect, const std::string& s, int size, Color color,
          platform::ui::TextAlignment align = platform::ui::TextAlignment::MiddleCenter) {
    GameObject& o = placed(parent, "Text", rect);
    auto& t = o.addComponent<platform::ui::Text>();
    t.text = s;
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
}

// A white card frame around a picture, the way wallpapers are shown off.
void framed(GameObject& parent, const Rect& rect, const Picture& art) {
    // `rect` is the picture's own place and the plate reaches 8 beyond it on each side: {48, 320,
    // 400, 711} gets a plate at {40, 312, 416, 727}.
    GameObject& frame =
        placed(parent, "Frame", {rect.x - 8, rect.y - 8, rect.width + 16, rect.height + 16});
    shadowUnder(frame, 22, 28, 14);
    auto& plate = frame.addComponent<platform::ui::Image>();
    plate.color = Color::white();
    plate.cornerRadius = 22;
    // Relative to the frame, an offset of 8 brings the picture back to exactly `rect`.
    picture(frame, "Wallpaper", {8, 8, rect.width, rect.height}, art);
}

}  // namespace

GameObject& buildMenu(platform::Engine& engine, const std::vector<Picture>& banners,
                      const Picture& background) {
    GameObject& menu = screen(engine, "MainMenu");
    GameObject& backdrop = placed(menu, "Background", {0, 0, 1080, 1920});
    backdrop.addComponent<platform::ui::Image>().sprite = background;
    GameObject& bar = placed(menu, "TitleBar", {0, 0, 1080, 230});
    bar.addComponent<platform::ui::Image>().color = {12, 14, 36, 210};
    text(bar, {0, 20, 1080, 150}, "壁紙コレクション", 76, Color::white());
    text(bar, {0, 150, 1080, 60}, "テーマをえらんでください", 34, {255, 232, 180, 255});
    // Five banners fit: the fifth starts at 1490 and ends at 1770, while a sixth would end at
    // 2070, below the screen. Further ones are left out.
    for (std::size_t i = 0; i < banners.size() && i < 5; ++i) {
        const float y = 290 + static_cast<float>(i) * 300;
        GameObject& b = placed(menu, "Banner", {80, y, 920, 280});
        // drawBanner rounds its corners at 0.12 of the height, so the shadow uses the same share
        // of the height shown here.
        shadowUnder(b, 280 * 0.12f, 30, 14);  // the banner's own corners
        b.addComponent<platform::ui::Image>().sprite = banners[i];
    }
    return menu;
}

GameObject& buildThemeSheet(platform::Engine& engine, int thame, const ThemeArt& art) {
    GameObject& sheet = screen(engine, "ThemeSheet");
    picture(sheet, "Background", {0, 0, 1080, 1920}, art.background);
    picture(sheet, "Header", {0, 0, 1080, 280}, art.header);
    // 400 by 711 keeps the wallpaper's 9:16 shape, as 230 by 409 does for the two extras.
    framed(sheet, {48, 320, 400, 711}, art.wallpaper);
    picture(sheet, "Banner", {500, 312, 540, 169}, art.banner, 24, 169 * 0.12f);  // its corners
    // Needs at least two extras, which is what drawThemeArt provides.
    framed(sheet, {508, 522, 230, 409}, art.extras[0]);
    framed(sheet, {802, 522, 230, 409}, art.extras[1]);
    const auto& style = Art::thameStyle(thame);
    text(sheet, {500, 948, 540, 60}, std::string(style.japaneseName), 46, Color::white());
    // Expects a one-digit theme number, since the zero is part of the text: 3 gives Thame_03.
    text(sheet, {500, 1006, 540, 44},
         "Thame_0" + std::to_string(thame) + " · " + std::to_string(art.icons.size()) + "枚", 32,
         {235, 235, 245, 255});
    // Every icon, six to a row.
    constexpr float kIcon = 140, kGap = 14;
    // Centres the row: six icons and five gaps take 910, leaving 85 on either side.
    const float left = (1080 - 6 * kIcon - 5 * kGap) / 2;
    for (std::size_t i = 0; i < art.icons.size(); ++i) {
        // The remainder picks the column and the whole quotient the row: index 7 lands in the
        // second column of the second row, at x 239 and y 1244. Five rows, or 30 icons, fit; a
        // sixth would run past the bottom.
        const float x = left + static_cast<float>(i % 6) * (kIcon + kGap);
        const float y = 1090 + static_cast<float>(i / 6) * (kIcon + kGap);
        GameObject& icon = placed(sheet, "Icon", {x, y, kIcon, kIcon});
        // The radius is a fraction of the icon's width, and the same fraction rounds the picture
        // below, so shadow and icon share their corners.
        shadowUnder(icon, kIcon * Scenes::Kit::kLockCoverRadius, 14, 6);
        // Rounded as the theme screen shows them.
        icon.addComponent<platform::ui::Image>().sprite =
            Scenes::Kit::roundedCorners(art.icons[i], Scenes::Kit::kLockCoverRadius);
    }
    return sheet;
}

GameObject& buildPieceSheet(platform::Engine& engine, const PieceArt& art, const Picture& icon,
                            const Picture& wallpaper) {
    GameObject& sheet = screen(engine, "Pieces");
    GameObject& backdrop = placed(sheet, "Backdrop", {0, 0, 1080, 1920});
    backdrop.addComponent<platform::ui::Image>().color = {22, 20, 44, 255};
    text(sheet, {0, 40, 1080, 90}, "カードの裏面と演出パーツ", 52, Color::white());
    // Four to a row. Eight card backs end at 973, clear of the bursts at 1040; a third row would
    // start at 1030 and run into them.
    for (std::size_t i = 0; i < art.cardBacks.size(); ++i) {
        const float x = 60 + static_cast<float>(i % 4) * 250;
        const float y = 170 + static_cast<float>(i / 4) * 430;
        GameObject& card = placed(sheet, "CardBack", {x, y, 210, 373});
        shadowUnder(card, 16, 24, 12);
        card.addComponent<platform::ui::Image>().sprite = art.cardBacks[i];
    }
    picture(sheet, "Burst", {40, 1040, 480, 480}, art.burst);
    picture(sheet, "BurstGold", {560, 1040, 480, 480}, art.burstGold);
    // Centred on the gap between the bursts, overlapping each by 60, so it is created after both.
    picture(sheet, "Sparkle", {460, 1200, 160, 160}, art.sparkle);
    // The lock and the badge as the theme screen lays them over an icon.
    GameObject& locked = picture(sheet, "LockedIcon", {190, 1590, 180, 180}, icon, 12);
    // A child of the icon, so it starts at 0, 0 and has the icon's size to cover it exactly.
    picture(locked, "Lock", {0, 0, 180, 180}, art.lock);
    framed(sheet, {640, 1560, 140, 249}, wallpaper);
    // Placed on the sheet after the frame, so that it overlaps the frame's upper left corner; 130
    // by 65 keeps the badge's 2:1 shape.
    picture(sheet, "New", {600, 1530, 130, 65}, art.newBadge);
    text(sheet, {0, 1820, 1080, 60}, "ロック  ・  NEW バッジ  ・  光の演出", 32,
         {225, 225, 240, 255});
    return sheet;
}

}  // namespace Pallix::Gallery
