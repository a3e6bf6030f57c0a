#include "app/scenes/persistent_objects.h"

#include "app/content/asset_bundle_table.h"
#include "app/protocol/error_handler.h"
#include "app/services/services.h"
#include "app/state/gv.h"
#include "app/ui/game_sounds.h"
#include "app/ui/layout_kit.h"
#include "app/ui/status_board.h"
#include "app/ui/templates.h"
#include "platform/engine/resources.h"
#include "platform/ui/canvas.h"
#include "toolkit/cryptography/cipher.h"

namespace Pallix::Scenes {

namespace {

using platform::GameObject;
using platform::ui::Color;

constexpr int kStatusBoardOrder = 50;  // above the screens, below the movie and dialogs

GameObject* findRoot(platform::Engine& engine, const char* name) {
    for (GameObject* root : engine.rootObjects())
        if (root->name() == name && !root->destroyPending()) return root;
    return nullptr;
}

void buildSystem(platform::Engine& engine) {
    GameObject& system = engine.createObject(SystemRootName);
    system.markDontDestroyOnLoad();
    engine.createObject("gv", &system).addComponent<gv>();
    engine.createObject("AssetBundleTable", &system).addComponent<AssetBundleTable>();
    engine.createObject("ErrorHandler", &system).addComponent<ErrorHandler>();
    engine.createObject("Cipher", &system).addComponent<Corvane::Runtime::Cryptography::Cipher>();
}

void buildStatusBoard(platform::Engine& engine) {
    GameObject& canvas = engine.createObject(StatusBoardCanvasName);
    canvas.markDontDestroyOnLoad();
    canvas.addComponent<platform::ui::Canvas>().sortingOrder = kStatusBoardOrder;
    auto& panel = Kit::box(canvas, "StatusBoard", {560, 16, 500, 92}, {20, 24, 40, 200});
    panel.cornerRadius = 46;
    auto& coin = Kit::label(panel.gameObject(), "Coin", {20, 0, 240, 92}, "-- / --", 44,
                            {255, 214, 90, 255});
    coin.alignment = platform::ui::TextAlignment::MiddleLeft;
    auto& recovery = Kit::label(panel.gameObject(), "RecoveryTime", {250, 0, 230, 92}, "-- : --",
                                40, Color::white());
    recovery.alignment = platform::ui::TextAlignment::MiddleRight;
    auto& board = panel.gameObject().addComponent<StatusBoard>();
    board.coinText = coin;
    board.recoveryTimeText = recovery;
    canvas.setActive(false);
}

}  // namespace

void ensurePersistentObjects(platform::Engine& engine) {
    UiTemplates::registerAll();
    if (!findRoot(engine, "CommonCanvas")) {
        GameObject& common = engine.instantiate(
            *platform::Resources::loadTemplate(UiTemplates::CommonCanvasTemplate));
        common.markDontDestroyOnLoad();
    }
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
