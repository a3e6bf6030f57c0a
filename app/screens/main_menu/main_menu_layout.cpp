/*
 * Builds the main menu's objects in code and starts preparing its pictures and music before they
 * are needed. The layout registers the banner template once, creates the boxes and buttons, and
 * hands them to MainMenuUI, which later clones the banners below thameNodeRoot, where BannerGrid
 * places them.
 */
#include "app/screens/main_menu/main_menu_layout.h"

#include "app/content/asset_bundle_table.h"
#include "app/content/prepared_pictures.h"
#include "app/screens/main_menu/banner_node.h"
#include "app/screens/main_menu/main_menu_ui.h"
#include "app/ui/game_sounds.h"
#include "app/ui/layout_kit.h"
#include "platform/engine/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"

namespace Pallix::Scenes {

namespace {

using platform::GameObject;
using platform::ui::Color;

constexpr const char* kBannerTemplate = "Templates/MainMenu/BannerNode";
constexpr int kColumns = 2;
// The banners' art is 640 x 200; two columns of them fill the space between the header and
// the link buttons.
constexpr float kBannerWidth = 500, kBannerHeight = 156;
// Across, 30 + 520 + 500 ends the second column at 1050 and leaves the same margin of 30 on the
// right of the 1080 wide screen. Down, the fourth row ends at 420 + 3 * 300 + 156 = 1476, above
// the buttons at 1610.
constexpr float kBannerTop = 420, kRowPitch = 300, kColumnPitch = 520, kLeft = 30;

// Places the banners in two columns, in the order they were added: before the frame they
// appear in is painted, so none is ever drawn or tapped at the template's place.
class BannerGrid : public platform::ui::LayoutGroup {
  public:
    void arrange() override {
        int i = 0;
        for (GameObject* child : gameObject().children()) {
            auto* rect = child->getComponent<platform::ui::RectTransform>();
            // Only children with a rect advance the index, so others leave no gap in the grid.
            // Index 3, for example, falls in column 1 and row 1 and is placed at x 550, y 300
            // within the parent.
            if (!rect) continue;
            rect->place({kLeft + static_cast<float>(i % kColumns) * kColumnPitch,
                         static_cast<float>(i / kColumns) * kRowPitch, kBannerWidth,
                         kBannerHeight});
            ++i;
        }
    }
};

void buildBannerNode(GameObject& root) {
    // Only the size lasts; BannerGrid gives each clone its position.
    root.addComponent<platform::ui::RectTransform>().place({0, 0, kBannerWidth, kBannerHeight});
    auto& shadow = root.addComponent<platform::ui::Shadow>();
    shadow.offset = {0, 10};
    shadow.blur = 24;
    shadow.cornerRadius = kBannerHeight * 0.12f;  // the banner art's own round corners
    auto& image = root.addComponent<platform::ui::Image>();
    image.color = Color::white();
    root.addComponent<platform::ui::Button>();
    root.addComponent<BannerNode>();
}

}  // namespace

void prepareMainMenuAhead() {
    Kit::prepareMenuBackdrop();
    GameSounds::prepareMusic(GameSounds::MainMenuMusic);
}

void prepareMainMenu(platform::Engine&) {
    PreparedPictures::clear();
    prepareMainMenuAhead();
    // The table may not exist or be filled yet when this runs. The banners are then not prepared
    // here, and MainMenuUI takes their pictures from the bundles instead.
    if (AssetBundleTable::Instance && AssetBundleTable::Instance->Loaded())
        PreparedPictures::prepare(MainMenuUI::Pictures());
}

// MainMenu / Background, Header/Title, thameNodeRoot/Thame_NN, specialEvent, plivacyPolicy.
void buildMainMenuLayout(platform::Engine& engine) {
    // The layout is built again whenever the scene is, while the template needs registering only
    // the first time.
    if (!platform::Resources::loadTemplate(kBannerTemplate))
        platform::Resources::registerTemplate(kBannerTemplate, {"BannerNode", buildBannerNode});

    GameObject& root = engine.createObject("MainMenu");
    root.addComponent<platform::ui::Canvas>();
    Kit::box(root, "Background", {0, 0, 1080, 1920}, Color::white()).sprite = Kit::menuBackdrop();
    auto& header = Kit::box(root, "Header", {0, 120, 1080, 200}, {58, 52, 110, 255});
    Kit::label(header.gameObject(), "Title", {0, 0, 1080, 200}, "テーマをえらぶ", 72,
               Color::white());
    // Four rows of two give room for eight banners; a fifth row would start at 1620, among the
    // buttons.
    GameObject& banners = Kit::node(root, "thameNodeRoot", {0, kBannerTop, 1080, 4 * kRowPitch});
    banners.addComponent<BannerGrid>();
    auto& special = Kit::button(root, "specialEvent", {60, 1610, 460, 120}, "スペシャルイベント",
                                {196, 72, 48, 255}, 44);
    auto& privacy = Kit::button(root, "plivacyPolicy", {560, 1610, 460, 120},
                                "プライバシーポリシー", {110, 110, 130, 255}, 40);

    auto& settings = Kit::button(header.gameObject(), "settings", {850, 30, 200, 140}, "設定",
                                 {70, 70, 96, 255}, 44);

    // The fields are filled only after the component has been added, so MainMenuUI must not read
    // them while it is being constructed.
    auto& menu = root.addComponent<MainMenuUI>();
    menu.thameNodeRoot = banners;
    menu.specialEvent = special;
    menu.plivacyPolicy = privacy;
    menu.settings = settings;
    menu.BannerNodeTemplate = platform::Resources::loadTemplate(kBannerTemplate);
}

}  // namespace Pallix::Scenes
