/*
 * Makes the root objects that outlive scene loads and switches the coin board on or off. Every
 * scene may call ensurePersistentObjects(): each group is looked up by its root's name and built
 * only when absent, so repeated calls add no second copy. Within a call, templates are registered
 * before one is instantiated, and the services are installed before the objects that use them.
 */
#include "app/scenes/persistent_objects.h"

#include "app/content/asset_bundle_table.h"
#include "app/protocol/error_handler.h"
#include "app/services/services.h"
#include "app/services/storage_notice.h"
#include "app/state/gv.h"
#include "app/ui/game_sounds.h"
#include "app/ui/layout_kit.h"
#include "app/ui/status_board.h"
#include "app/ui/templates.h"
#include "app/ui/ui_palette.h"
#include "platform/engine/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widget_builders.h"
#include "toolkit/cryptography/cipher.h"

namespace Pallix::Scenes {

namespace {

using platform::GameObject;
using platform::ui::Color;

constexpr int kStatusBoardOrder = 50;  // above the screens, below the movie and dialogs

// Looks at root objects only and passes over those waiting to be destroyed, so a dying root counts
// as absent and gets a successor. Inactive roots are found too, which showStatusBoard() needs to
// bring a hidden board back.
GameObject* findRoot(platform::Engine& engine, const char* name) {
    for (GameObject* root : engine.rootObjects())
        if (root->name() == name && !root->destroyPending()) return root;
    return nullptr;
}

void buildSystem(platform::Engine& engine) {
    GameObject& system = engine.createObject(SystemRootName);
    // Only the root is marked; the components below sit on its children and stay with it.
    system.markDontDestroyOnLoad();
    engine.createObject("gv", &system).addComponent<gv>();
    engine.createObject("AssetBundleTable", &system).addComponent<AssetBundleTable>();
    engine.createObject("ErrorHandler", &system).addComponent<ErrorHandler>();
    engine.createObject("Cipher", &system).addComponent<Corvane::Runtime::Cryptography::Cipher>();
    engine.createObject("StorageNotice", &system).addComponent<StorageNotice>();
}

// StatusBoardCanvas / StatusBoard (plate) / CoinIcon, CoinCaption, Coin, Countdown /
// (RecoveryCaption, RecoveryTime), Full: a coin and "コイン 30 / 30" on the left, the time to
// the next coin or the full mark on the right.
void buildStatusBoard(platform::Engine& engine) {
    using platform::ui::TextAlignment;
    GameObject& canvas = engine.createObject(StatusBoardCanvasName);
    canvas.markDontDestroyOnLoad();
    canvas.addComponent<platform::ui::Canvas>().sortingOrder = kStatusBoardOrder;
    constexpr float kWidth = 600, kHeight = 104, kSplit = 330;
    // The plate starts at x = 1080 - 20 - 600 = 460, which leaves 20 units to the right edge of
    // the canvas.
    GameObject& panel = Kit::node(canvas, "StatusBoard", {1080 - 20 - kWidth, 12, kWidth, kHeight});
    platform::ui::softShadow(panel, Color::black(110), kHeight / 2, 14, {0, 6});
    platform::ui::roundedShape(panel, UiPalette::BoardPlate, kHeight / 2);
    // Takes no part in hit testing, being mere decoration.
    Kit::box(panel, "Divider", {kSplit, 20, 2, kHeight - 40}, UiPalette::BoardDivider)
        .raycastTarget = false;
    Kit::box(panel, "CoinIcon", {14, 12, 80, 80}, Color::white()).sprite = Kit::coin(80);
    // Returns a pointer so that the texts that change later can be handed to the StatusBoard
    // below.
    auto left = [&](GameObject& parent, const char* name, const platform::Rect& rect,
                    const std::string& text, int size, Color color, TextAlignment align) {
        auto& t = Kit::label(parent, name, rect, text, size, color);
        t.alignment = align;
        return &t;
    };
    left(panel, "CoinCaption", {104, 8, 220, 34}, StatusBoard::CoinCaption, 26,
         UiPalette::BoardCaption, TextAlignment::MiddleLeft);
    auto* coin = left(panel, "Coin", {104, 38, 220, 60}, "-- / --", 46, UiPalette::BoardCoins,
                      TextAlignment::MiddleLeft);
    // Groups caption and time under one object, so both can be switched together. Its width is 600
    // - 330 - 28 = 242, ending 28 units before the plate's edge.
    GameObject& countdown =
        Kit::node(panel, "Countdown", {kSplit, 0, kWidth - kSplit - 28, kHeight});
    left(countdown, "RecoveryCaption", {0, 8, kWidth - kSplit - 28, 34},
         StatusBoard::CountdownCaption, 26, UiPalette::BoardCaption, TextAlignment::MiddleRight);
    auto* recovery = left(countdown, "RecoveryTime", {0, 38, kWidth - kSplit - 28, 60}, "-- : --",
                          44, UiPalette::BoardTime, TextAlignment::MiddleRight);
    auto* full =
        left(panel, "Full", {kSplit, 0, kWidth - kSplit - 28, kHeight}, StatusBoard::FullCaption,
             44, UiPalette::BoardCoins, TextAlignment::MiddleRight);
    // The full mark covers the same area as the countdown, so one of the two has to start hidden.
    full->gameObject().setActive(false);
    auto& board = panel.addComponent<StatusBoard>();
    board.coinText = *coin;
    board.recoveryTimeText = *recovery;
    board.countdown = countdown;
    board.fullMark = full->gameObject();
    // The board starts hidden; a scene that wants it calls showStatusBoard() after the objects
    // exist.
    canvas.setActive(false);
}

}  // namespace

void ensurePersistentObjects(platform::Engine& engine) {
    UiTemplates::registerAll();
    // The lookup relies on the template's root being named "CommonCanvas"; under another name,
    // each call would add one more.
    if (!findRoot(engine, "CommonCanvas")) {
        GameObject& common = engine.instantiate(
            *platform::Resources::loadTemplate(UiTemplates::CommonCanvasTemplate));
        common.markDontDestroyOnLoad();
    }
    // This one check also guards the service setup and the tap sounds, so they run when System is
    // made and are not repeated by later scenes.
    if (!findRoot(engine, SystemRootName)) {
        // gv makes its two service managers when it is created.
        Services::install();
        buildSystem(engine);
        GameSounds::hearTaps(engine);
    }
    if (!findRoot(engine, StatusBoardCanvasName)) buildStatusBoard(engine);
}

void showStatusBoard(platform::Engine& engine, bool shown) {
    if (GameObject* canvas = findRoot(engine, StatusBoardCanvasName)) canvas->setActive(shown);
}

}  // namespace Pallix::Scenes
