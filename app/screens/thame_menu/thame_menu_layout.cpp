/*
 * Builds the theme screen's objects in one pass and prepares ahead of it the pictures, music and
 * art it will need. The small builders make one kind of widget each and hand back its component;
 * buildThameMenuLayout places them under one root and, once they exist, fills in the handles
 * through which ThameMenuUI and DrawController reach them. The order of creation is also the order
 * of layers: the draw's layer comes after the buttons, and the viewer after the draw's layer. The
 * results panel, the draw's wallpaper and the viewer are left switched off.
 */
#include "app/screens/thame_menu/thame_menu_layout.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/content/asset_bundle_table.h"
#include "app/content/prepared_pictures.h"
#include "app/screens/draw/card_number_tag.h"
#include "app/screens/draw/draw_animations.h"
#include "app/screens/draw/draw_controller.h"
#include "app/screens/draw/mini_wallpaper_node.h"
#include "app/screens/thame_menu/icon_node.h"
#include "app/screens/thame_menu/thame_menu_ui.h"
#include "app/screens/thame_menu/wallpaper_keeper.h"
#include "app/state/gv.h"
#include "app/ui/game_sounds.h"
#include "app/ui/layout_kit.h"
#include "app/ui/movie_player.h"
#include "app/ui/status_board_cover.h"
#include "app/ui/templates.h"
#include "app/ui/wallpaper.h"
#include "platform/engine/resources.h"
#include "platform/ui/canvas.h"

namespace Pallix::Scenes {

namespace {

using platform::GameObject;
using platform::ui::Color;

// Thirty icons in six columns fill five rows, which is the 5 in the height of the icons node;
// change them together.
constexpr int kIcons = 30;
constexpr int kIconColumns = 6;
// Across, 45 + 5 * 170 + 150 = 1045 fits the canvas width of 1080. Down, five rows of 184 from 540
// end at 1460, above the draw buttons at 1520.
constexpr float kIcon = IconNode::ArtSize, kIconPitchX = 170, kIconPitchY = 184, kIconLeft = 45,
                kIconTop = 540;
constexpr int kResultNodes = 12;
// Four columns end at 55 + 3 * 250 + 220 = 1025, leaving 55 on both sides; three rows end at 250 +
// 2 * 421 + 391 = 1483, above the closing hint at 1600.
constexpr float kNodeW = 220, kNodeH = 391, kNodeLeft = 55, kNodeTop = 250, kNodePitchX = 250,
                kNodePitchY = 421;

// Card 8 gives Icon_08. The number must stay in the name, since a tap on an icon hands the name
// over and the card is read from it. A name longer than 31 characters would be cut.
std::string numbered(const char* stem, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s_%02d", stem, n);
    return text;
}

IconNode& buildIcon(GameObject& icons, int k) {
    // For k 8, i is 7: column 1, row 1, so x is 45 + 170 = 215 and y is 184. The y counts from the
    // icons node, which itself lies at 540.
    const int i = k - 1;
    const platform::Rect rect{kIconLeft + static_cast<float>(i % kIconColumns) * kIconPitchX,
                              static_cast<float>(i / kIconColumns) * kIconPitchY, kIcon, kIcon};
    GameObject& icon = Kit::node(icons, numbered("Icon", k), rect);
    auto& art = icon.addComponent<platform::ui::Image>();
    art.color = Color::white();
    icon.addComponent<platform::ui::Button>();
    auto& countBack = Kit::box(icon, "CountBack", {70, 110, 80, 40}, {0, 0, 0, 150});
    countBack.raycastTarget = false;
    countBack.cornerRadius = 12;  // it sits in the art's rounded corner
    auto& count =
        Kit::label(countBack.gameObject(), "DrawCount", {0, 0, 80, 40}, "x0", 30, Color::white());
    // Made after the count, so that it lies over both art and count while the card is locked.
    auto& cover = Kit::box(icon, "Cover", {0, 0, kIcon, kIcon}, Color::white());
    cover.sprite = Kit::lockCover(static_cast<int>(kIcon));
    auto& node = icon.addComponent<IconNode>();
    node.Background = art;
    node.Cover = cover.gameObject();
    node.DrawCount = count;
    return node;
}

MiniWallpaperNode& buildResultNode(GameObject& panel, int k) {
    const int i = k - 1;
    const platform::Rect rect{kNodeLeft + static_cast<float>(i % 4) * kNodePitchX,
                              kNodeTop + static_cast<float>(i / 4) * kNodePitchY, kNodeW, kNodeH};
    GameObject& node = Kit::node(panel, numbered("Node", k), rect);
    auto& frame = node.addComponent<platform::ui::Image>();
    frame.color = Color::white();
    node.addComponent<platform::ui::Button>();
    // The badge sticks out 18 beyond the node's top left corner; the number tag sits 8 inside the
    // opposite one, as 220 - 112 + 104 = 212.
    auto& badge = Kit::box(node, "New", {-18, -18, 128, 64}, Color::white());
    badge.sprite = Kit::newBadge(128, 64);
    badge.raycastTarget = false;
    auto& tag = buildCardNumberTag(node, {kNodeW - 112, kNodeH - 50, 104, 42}, 28);
    auto& mini = node.addComponent<MiniWallpaperNode>();
    mini.Background = frame;
    mini.IsNew = badge.gameObject();
    mini.NumberTag = tag;
    node.setActive(false);
    return mini;
}

Wallpaper& buildView(GameObject& parent, const char* name, const platform::Rect& rect, Color color,
                     bool interactable) {
    GameObject& view = Kit::node(parent, name, rect);
    auto& image = view.addComponent<platform::ui::Image>();
    image.color = color;
    image.preserveAspect = true;
    view.addComponent<platform::ui::Button>().interactable = interactable;
    auto& wallpaper = view.addComponent<Wallpaper>();
    wallpaper.Background = image;
    return wallpaper;
}

}  // namespace

void prepareThameMenu(platform::Engine&) {
    // Pictures left from an earlier preparation go first, so that they do not pile up with those
    // of the theme now chosen.
    PreparedPictures::clear();
    const int thame = gv::Instance ? gv::Instance->CurrentThameNum() : 1;
    GameSounds::prepareMusic(GameSounds::thameMusic(thame));
    Kit::prepareLockCover(static_cast<int>(kIcon));
    prepareDrawArt(thame);
    // ThameMenuUI::Pictures reads gv and the table without checking them, so both must be there
    // and the table loaded. Otherwise the screen still opens: what was not prepared is decoded
    // when its bundles arrive.
    if (!gv::Instance || !AssetBundleTable::Instance || !AssetBundleTable::Instance->Loaded())
        return;
    // A theme of 36 cards prepares 30 icons: pictures for cards without an icon would not be
    // taken.
    const int cards = std::min(gv::Instance->CardCnt(), kIcons);
    PreparedPictures::prepare(ThameMenuUI::Pictures(thame, cards));
}

// ThameMenu / background, header, back, totalCardCnt, icons/Icon_NN, drawTen, drawFreeTen,
// shakeLayer/(drawWallpaper, miniWallpaperPanel/Node_NN, DrawOne, DrawTen, Bonus11, Bonus12,
// Secret), wallpaperRoot/wallpaper; CompleteMovie at the root.
void buildThameMenuLayout(platform::Engine& engine) {
    GameObject& root = engine.createObject("ThameMenu");
    root.addComponent<platform::ui::Canvas>();
    auto& background = Kit::box(root, "background", {0, 0, 1080, 1920}, Color::white());
    Kit::box(root, "Shade", {0, 0, 1080, 1920}, {0, 0, 0, 70}).raycastTarget = false;
    auto& header = Kit::box(root, "header", {0, 120, 1080, 280}, Color::white());
    auto& back = Kit::button(root, "back", {40, 420, 220, 90}, "もどる", {70, 70, 96, 230}, 44);
    auto& countPanel = Kit::box(root, "CountPanel", {560, 420, 480, 90}, {0, 0, 0, 140});
    countPanel.raycastTarget = false;
    countPanel.cornerRadius = 45;
    auto& caption =
        Kit::label(root, "CountCaption", {580, 420, 240, 90}, "ドロー数", 38, Color::white());
    caption.alignment = platform::ui::TextAlignment::MiddleLeft;
    auto& total =
        Kit::label(root, "totalCardCnt", {800, 420, 220, 90}, "0枚", 48, {255, 224, 120, 255});
    total.alignment = platform::ui::TextAlignment::MiddleRight;

    GameObject& icons = Kit::node(root, "icons", {0, kIconTop, 1080, 5 * kIconPitchY});
    auto& menu = root.addComponent<ThameMenuUI>();
    for (int k = 1; k <= kIcons; ++k)
        menu.iconNodes.emplace_back(&buildIcon(icons, k));

    auto& drawTen =
        Kit::button(root, "drawTen", {60, 1520, 620, 220}, "10連ドロー", {196, 72, 48, 255}, 64);
    Kit::label(drawTen.gameObject(), "Cost", {0, 150, 620, 60}, "コイン10枚", 34, Color::white());
    drawTen.gameObject().children().front()->getComponent<platform::ui::Text>()->alignment =
        platform::ui::TextAlignment::MiddleCenter;
    auto& drawFreeTen = Kit::button(root, "drawFreeTen", {720, 1520, 300, 220}, "動画で\n無料10連",
                                    {40, 120, 84, 255}, 44);

    GameObject& shakeLayer = Kit::stretched(root, "shakeLayer");
    Wallpaper& drawWallpaper =
        buildView(shakeLayer, "drawWallpaper", {0, 0, 1080, 1920}, {0, 0, 0, 120}, false);
    drawWallpaper.gameObject().setActive(false);
    GameObject& panel = Kit::stretched(shakeLayer, "miniWallpaperPanel");
    // Opaque: the theme screen's buttons behind would read as part of the results.
    panel.addComponent<platform::ui::Image>().color = {8, 8, 20, 255};
    Kit::label(panel, "Title", {0, 120, 1080, 110}, "ドロー結果", 64, {255, 224, 120, 255});
    Kit::label(panel, "Hint", {0, 1600, 1080, 90}, "タップして閉じる", 44, {220, 220, 235, 255});
    // It must sit on the same object as ThameMenuUI, whose start looks for it there.
    auto& draw = root.addComponent<DrawController>();
    for (int k = 1; k <= kResultNodes; ++k)
        draw.miniWallpaperNodes.emplace_back(&buildResultNode(panel, k));
    panel.setActive(false);

    // The card backs are in the colours of the theme the main menu chose.
    const int thame = gv::Instance ? gv::Instance->CurrentThameNum() : 1;
    const DrawAnimation one = buildCardsAnimation(shakeLayer, "DrawOne", 1, thame);
    const DrawAnimation ten = buildCardsAnimation(shakeLayer, "DrawTen", 10, thame);
    const DrawAnimation bonus11 =
        buildRevealAnimation(shakeLayer, "Bonus11", RevealKind::Bonus, thame);
    const DrawAnimation bonus12 =
        buildRevealAnimation(shakeLayer, "Bonus12", RevealKind::DoubleBonus, thame);
    const DrawAnimation secret =
        buildRevealAnimation(shakeLayer, "Secret", RevealKind::Secret, thame);

    // The viewer is the wallpaper, edge to edge, the coin board out of sight; only the save
    // button of an owned card lies on it, small, at the foot.
    GameObject& viewerRoot = Kit::stretched(root, "wallpaperRoot");
    viewerRoot.addComponent<platform::ui::Image>().color = {0, 0, 0, 225};
    viewerRoot.addComponent<StatusBoardCover>();
    Wallpaper& viewer =
        buildView(viewerRoot, "wallpaper", {0, 0, 1080, 1920}, Color::white(), true);
    // 370 + 340 + 370 = 1080 centres the button; 54 remain below it.
    auto& save = Kit::button(viewerRoot, "Save", {370, 1770, 340, 96}, WallpaperKeeper::SaveLabel,
                             {28, 98, 196, 235}, 40);
    auto& keeper = viewerRoot.addComponent<WallpaperKeeper>();
    keeper.Save = save;
    viewerRoot.setActive(false);

    GameObject& movieCanvas =
        engine.instantiate(*platform::Resources::loadTemplate(UiTemplates::MoviePlayerTemplate));
    movieCanvas.setName("CompleteMovie");

    // The handles have to be set before the components start: ThameMenuUI::start uses icons and
    // back at once.
    menu.background = background;
    menu.header = header;
    menu.totalCardCnt = total;
    menu.back = back;
    menu.icons = icons;
    menu.wallpaperRoot = viewerRoot;
    menu.wallpaper = viewer;
    menu.keeper = keeper;

    draw.shakeLayer = shakeLayer;
    draw.drawFreeTen = drawFreeTen;
    draw.drawTen = drawTen;
    draw.wallpaper = drawWallpaper;
    draw.thameMenuUI = menu;
    // The lists run in pairs: clip i belongs to object i. The single draw is at 0 and the ten at
    // 1; in the next pair Bonus11 is at 0, Bonus12 at 1 and Secret at 2.
    draw.drawObjects = {one.object, ten.object};
    draw.drawClips = {one.clip, ten.clip};
    draw.animObjects = {bonus11.object, bonus12.object, secret.object};
    draw.animClips = {bonus11.clip, bonus12.clip, secret.clip};
    // Face and tag are pointers followed without a check, so each reveal animation has to come
    // with both.
    draw.cardImg11 = *bonus11.face;
    draw.cardImg12 = *bonus12.face;
    draw.secretImg = *secret.face;
    draw.cardTag11 = *bonus11.tag;
    draw.cardTag12 = *bonus12.tag;
    draw.secretTag = *secret.tag;
    draw.miniWallpaperPanel = panel;
    // The player is expected on the first child of the template; a change of its child order
    // breaks this line.
    draw.completeMovie = *movieCanvas.children().front()->getComponent<MoviePlayer>();
}

}  // namespace Pallix::Scenes
