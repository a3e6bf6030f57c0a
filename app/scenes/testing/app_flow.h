#pragma once
// The whole app in a test: the real pallix-server started on a data directory with the
// content tool's bundles, and the app's scenes on an offscreen engine on a manual clock,
// reached through paths of object names ("MainMenu/thameNodeRoot/Thame_01", "*" matching
// one name) as a player would tap them.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "app/core/game_config.h"
#include "app/scenes/scene_set.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/net/web_request.h"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
#include "server/test_server_process.h"
#include "toolkit/testing/fresh_preferences.h"
#include "tools/content/content_build.h"

namespace Pallix::testing {

// The content tool's bundles, built once per test program.
inline const std::filesystem::path& sharedContent() {
    static platform::testing::TempDir dir("pallix-flow-content");
    static const bool built = [] {
        Content::ContentOptions options;
        Content::buildContent(dir.path(), options, 4);
        return true;
    }();
    (void)built;
    return dir.path();
}

class AppFlowTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    ~AppFlowTest() override {
        engine_.reset();
        stopServer();
    }

    // ---- the server ------------------------------------------------------------------------
    // `rules`: the rules.json members to change, as JSON text ("" for the defaults).
    void startServer(const std::string& rules = "") {
        const auto content = sharedContent();
        if (!std::filesystem::exists(serverDir.path() / "assets"))
            std::filesystem::create_directory_symlink(content / "assets",
                                                      serverDir.path() / "assets");
        std::filesystem::copy_file(content / "catalogue.json", serverDir.path() / "catalogue.json",
                                   std::filesystem::copy_options::overwrite_existing);
        if (!rules.empty()) std::ofstream(serverDir.path() / "rules.json") << rules;
        server = pallix::server::launchServer(PALLIX_SERVER_EXECUTABLE, serverDir.path(),
                                              PALLIX_FLOW_TEST_RESOURCES);
        ASSERT_NE(server.port, 0) << "the server did not start";
        const std::string base = "https://127.0.0.1:" + std::to_string(server.port);
        GameConfig::Game_Server_Url = base + "/api";
        GameConfig::Asset_Server_Url = base + "/assets/";
        platform::net::WebRequest::setDefaultCaFile(server.certificate);
    }
    void stopServer() {
        if (server.pid <= 0) return;
        ::kill(server.pid, SIGTERM);
        server.wait();
        server.pid = -1;
    }
    // `pallix-server admin` against the running server.
    int admin(const std::string& command) {
        const std::string line = std::string(PALLIX_SERVER_EXECUTABLE) + " admin --data " +
                                 serverDir.path().string() + " " + command + " > /dev/null";
        return std::system(line.c_str());
    }
    // Lines of the server's log that contain `text`.
    int serverLogCount(const std::string& text) const {
        std::ifstream in(serverDir.path() / "stderr.txt");
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) ++count;
        return count;
    }

    // ---- the app ---------------------------------------------------------------------------
    void startApp() {
        engine_.reset();
        engine_ = std::make_unique<platform::Engine>(clock);
        engine_->service<platform::render::RenderService>().openOffscreen();
        Scenes::registerAll(*engine_);
        engine_->scenes().loadScene("Startup");
    }
    platform::Engine& engine() { return *engine_; }

    // One frame of 1/60 s of game time, with a short real pause so that transfers move on.
    void frame(double seconds = kFrame) {
        clock.advanceSeconds(seconds);
        engine_->tick();
        if (pauseMicros > 0) ::usleep(pauseMicros);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            frame();
    }
    // Frames until `done` holds, at most `seconds` of game time; returns done().
    bool waitFor(const std::function<bool()>& done, double seconds = 60) {
        for (double t = 0; t < seconds && !done(); t += kFrame)
            frame();
        return done();
    }
    bool waitFor(const std::string& path, double seconds = 60) {
        return waitFor([&] { return activeObject(path) != nullptr; }, seconds);
    }

    // The object at `path`, preferring an active one where several match.
    platform::GameObject* object(const std::string& path) const {
        std::vector<std::string> parts;
        std::stringstream in(path);
        for (std::string part; std::getline(in, part, '/');)
            parts.push_back(part);
        platform::GameObject* fallback = nullptr;
        std::function<platform::GameObject*(platform::GameObject&, std::size_t)> walk =
            [&](platform::GameObject& o, std::size_t i) -> platform::GameObject* {
            if (o.destroyPending() || (parts[i] != "*" && o.name() != parts[i])) return nullptr;
            if (i + 1 == parts.size()) {
                if (o.activeInHierarchy()) return &o;
                if (!fallback) fallback = &o;
                return nullptr;
            }
            for (platform::GameObject* child : o.children())
                if (auto* found = walk(*child, i + 1)) return found;
            return nullptr;
        };
        for (platform::GameObject* root : engine_->rootObjects())
            if (auto* found = walk(*root, 0)) return found;
        return fallback;
    }
    platform::GameObject* activeObject(const std::string& path) const {
        platform::GameObject* o = object(path);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    bool active(const std::string& path) const { return activeObject(path) != nullptr; }
    std::string text(const std::string& path) const {
        platform::GameObject* o = object(path);
        if (!o) return "<no " + path + ">";
        auto* t = o->getComponent<platform::ui::Text>();
        return t ? t->text : "<no text at " + path + ">";
    }
    // A tap at the centre of the object on the canvas; false when it is not on screen.
    bool tap(const std::string& path) {
        platform::GameObject* o = activeObject(path);
        if (!o) return false;
        for (const platform::ui::UiNode& node : platform::ui::layoutUi(*engine_)) {
            if (node.object != o) continue;
            const platform::ui::Quad q = platform::ui::canvasQuad(node, node.rect);
            tapAt({(q.p[0].x + q.p[2].x) / 2, (q.p[0].y + q.p[2].y) / 2});
            return true;
        }
        return false;
    }
    // A tap at a canvas point (top-left origin).
    void tapAt(platform::Vector2 point) {
        engine_->input().setPointer(true, {point.x, platform::ui::kCanvasHeight - point.y});
        frame();
        engine_->input().setPointer(false, {point.x, platform::ui::kCanvasHeight - point.y});
        frame();
    }
    // Writes the last frame as build/.../flow-screens/NAME.png; returns the path.
    std::filesystem::path screenshot(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(PALLIX_FLOW_SCREENSHOTS);
        std::filesystem::create_directories(dir);
        engine_->service<platform::render::RenderService>().renderFrame();
        const auto file = dir / (name + ".png");
        engine_->service<platform::render::RenderService>().saveScreenshot(file);
        return file;
    }
    std::string activeScene() const { return engine_->scenes().activeSceneName(); }

    platform::testing::TempDir serverDir{"pallix-flow-server"};
    Corvane::Runtime::testing::FreshPreferences prefs;
    platform::testing::ScopedUserDir cacheDir{platform::testing::UserDir::Cache};
    pallix::server::ServerProcess server;
    platform::ManualClock clock;
    int pauseMicros = 200;

  private:
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace Pallix::testing
