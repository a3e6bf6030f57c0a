#pragma once
// A player's moves through the app for the end-to-end runs: past the startup screen (through
// its test menu where the build has one), declining the account linking, to a theme, through a
// draw to its results and back. Each move waits as a player would, on the manual clock, and a
// move that cannot be made fails the test with the object tree.
//
//   LocalServer server({.rules = R"({"BonusChance": 1})"});
//   Device device;
//   Player player(server, device, "bonus");
//   player.play([&] {
//       player.toThame(1);
//       player.drawTen();
//       player.waitForResults();
//   });

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/draw/draw_controller.h"
#include "platform/render/image.h"
#include "tests/e2e/harness/app_session.h"
#include "tests/e2e/harness/local_server.h"

namespace Pallix::E2e {

// rules.json for draws of exactly ten plain cards.
inline constexpr const char* PlainDraws = R"({"SecretChance": 0, "BonusChance": 0})";

namespace Paths {
inline constexpr const char* Dialog = "CommonCanvas/MessageBox";
inline constexpr const char* DialogCaption = "CommonCanvas/MessageBox/Caption";
inline constexpr const char* DialogMessage = "CommonCanvas/MessageBox/Message";
inline constexpr const char* DialogOk = "CommonCanvas/MessageBox/OK";
inline constexpr const char* DialogYes = "CommonCanvas/MessageBox/Yes";
inline constexpr const char* DialogNo = "CommonCanvas/MessageBox/No";
inline constexpr const char* Loading = "CommonCanvas/NowLoading";
inline constexpr const char* ClickGuard = "CommonCanvas/ClickGuard";
inline constexpr const char* Board = "StatusBoardCanvas/StatusBoard";
inline constexpr const char* Coin = "StatusBoardCanvas/StatusBoard/Coin";
inline constexpr const char* Banner1 = "MainMenu/thameNodeRoot/Thame_01";
inline constexpr const char* Icons = "ThameMenu/icons";
inline constexpr const char* Total = "ThameMenu/totalCardCnt";
inline constexpr const char* DrawTen = "ThameMenu/drawTen";
inline constexpr const char* DrawFreeTen = "ThameMenu/drawFreeTen";
inline constexpr const char* DrawAnimation = "ThameMenu/shakeLayer/DrawTen";
inline constexpr const char* Panel = "ThameMenu/shakeLayer/miniWallpaperPanel";
inline constexpr const char* Viewer = "ThameMenu/wallpaperRoot/wallpaper";
inline constexpr const char* ViewerRoot = "ThameMenu/wallpaperRoot";
inline constexpr const char* Back = "ThameMenu/back";
inline constexpr const char* Movie = "CompleteMovie/MoviePlayer";
// "ThameMenu/icons/Icon_07"
std::string icon(int card);
}  // namespace Paths

class Player {
  public:
    Player(const ServerEndpoints& server, const Device& device, const std::string& name);

    AppSession& app() { return app_; }
    platform::drive::Driver& driver() { return app_.driver(); }
    // Runs the moves; a DriveFailure fails the test with what stood in the way and the tree.
    void play(const std::function<void()>& moves);

    bool active(const std::string& path) { return app_.find(path) != nullptr; }
    std::string text(const std::string& path);
    void shot(const std::string& name);

    // Waits for the dialog with `caption`, lets it open, and presses `button`; returns the
    // dialog's message. The dialog has closed (and its handler run) on return.
    std::string answer(const std::string& caption, const char* button, double timeoutSeconds = 60);
    // The startup screen, up to the main-menu transition.
    void passStartup();
    // The linking question of the main menu, answered No.
    void declineLinking();
    // From the start of the app to the main menu with its banners.
    void toMainMenu();
    // From the main menu (or the start) to theme n with its icons.
    void toThame(int n = 1);
    // Presses the ten-card button and waits for the draw animation.
    void drawTen();
    // Frames until the results are up (the draw booked its cards).
    void waitForResults(double timeoutSeconds = 30);
    // A tap on the results: every node folds away and the panel goes.
    void closeResults();
    DrawController& draw();
    // The names (card number + 1), "new" badges and pictures of the result nodes shown.
    struct Shown {
        std::string name;
        bool isNew;
        std::shared_ptr<const platform::render::Image> picture;
    };
    std::vector<Shown> results();

  private:
    AppSession app_;
};

}  // namespace Pallix::E2e
