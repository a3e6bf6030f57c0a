/*
 * Keeps scene builders and preparers by name and turns a load request into a scene change in two
 * steps. loadScene only checks and stores the name; applyPendingLoad later prepares, clears out
 * the old objects, builds and reports.
 */
#include "platform/engine/scene_manager.h"

#include <stdexcept>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform {

void SceneManager::registerScene(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) const {
    return builders_.contains(name);
}

void SceneManager::registerPreparer(std::string name, Preparer preparer) {
    preparers_[std::move(name)] = std::move(preparer);
}

void SceneManager::prepareScene(std::string_view name) {
    if (prepared_ == name) return;
    // Noted before the preparer runs, so one that throws is not tried again by the load itself.
    prepared_ = std::string(name);
    auto it = preparers_.find(name);
    if (it == preparers_.end() || !it->second) return;
    // Preparing only saves time: the scene does without what failed to start.
    try {
        it->second(engine_);
    } catch (const std::exception& e) {
        Log::warning("[SceneManager] preparing " + prepared_ + " failed: " + e.what());
    }
}

void SceneManager::loadScene(std::string_view name) {
    if (!hasScene(name))
        throw std::invalid_argument("loadScene: no scene named '" + std::string(name) + "'");
    // A second request before the load is applied replaces the first.
    pending_ = std::string(name);
}

void SceneManager::applyPendingLoad() {
    if (pending_.empty()) return;
    // Taken out before the builder runs, so a load requested by the builder stays pending for the
    // next call.
    std::string name = std::move(pending_);
    pending_.clear();
    prepareScene(name);
    // Forgotten here so that loading the same scene again runs its preparer again.
    prepared_.clear();

    // Handles, because destroying one root may take another listed one with it.
    std::vector<Handle<GameObject>> leaving;
    for (GameObject* root : engine_.rootObjects())
        if (!root->dontDestroyOnLoad()) leaving.emplace_back(root);
    for (auto& h : leaving)
        if (h) engine_.destroyImmediate(*h);

    active_ = name;
    ++loadCount_;
    auto it = builders_.find(name);
    engine_.beginBatch();
    try {
        it->second(engine_);
    } catch (...) {
        engine_.endBatch();
        throw;
    }
    engine_.endBatch();
    if (loaded_) loaded_(active_);
}

}  // namespace platform
