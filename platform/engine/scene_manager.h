#pragma once
// Scenes: each is built by a builder function registered under its name. Loading a scene
// destroys every object not marked to survive scene loads, then runs the builder. A load
// requested during a frame runs at the end of that frame.
//
// A scene may also have a preparer: it starts the work the scene's first frames need
// (pictures decoded, art drawn: jobs on the engine's BackgroundWork) before the load is due,
// so that the frames stay short; whoever needs a result waits for its job.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class Engine;

class SceneManager {
  public:
    using Builder = std::function<void(Engine&)>;
    using Preparer = std::function<void(Engine&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void registerScene(std::string name, Builder builder);
    bool hasScene(std::string_view name) const;
    void registerPreparer(std::string name, Preparer preparer);

    // Runs the scene's preparer now, once for its next load: a transition calls it as its
    // fade-out begins; a load that finds it not run runs it first.
    void prepareScene(std::string_view name);

    // Requests a load; an unknown name is an error (std::invalid_argument) raised at once.
    void loadScene(std::string_view name);
    // Runs a requested load now (the engine calls it at the end of a frame).
    void applyPendingLoad();
    bool loadPending() const { return !pending_.empty(); }

    // Name of the scene loaded last ("" before the first load).
    const std::string& activeSceneName() const { return active_; }
    std::int64_t loadCount() const { return loadCount_; }

    // Called after each load, with the new scene's name.
    void setLoadedCallback(std::function<void(const std::string&)> cb) { loaded_ = std::move(cb); }

  private:
    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::map<std::string, Preparer, std::less<>> preparers_;
    std::string prepared_;  // the scene whose preparer has run for its next load
    std::string pending_;
    std::string active_;
    std::int64_t loadCount_ = 0;
    std::function<void(const std::string&)> loaded_;
};

}  // namespace platform
