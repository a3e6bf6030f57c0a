/*
 * Moves each key through three tables: a running job, a finished picture held strongly until
 * someone asks, and a shown picture held only weakly. The tables are static, so they outlast an
 * engine; the serial stored with a job tells whether it can still deliver.
 */
#include "app/ui/drawn_once.h"

#include <map>

#include "platform/engine/background_work.h"

namespace Pallix::Scenes::Kit {
namespace {

using Picture = std::shared_ptr<const platform::render::Image>;

struct Drawing {
    std::uint64_t engine = 0;  // a job of an engine that has gone is never delivered
    platform::BackgroundWork::JobId job = 0;
};

struct Pictures {
    std::map<std::string, std::weak_ptr<const platform::render::Image>> shown;
    std::map<std::string, Picture> ready;  // drawn ahead, not asked for yet
    std::map<std::string, Drawing> drawing;

    // The picture drawn ahead, now in the hands of whoever asked.
    Picture take(const std::string& key) {
        auto it = ready.find(key);
        if (it == ready.end()) return nullptr;
        Picture picture = std::move(it->second);
        ready.erase(it);
        // Only a weak pointer stays here, so the picture lives as long as its callers hold it.
        shown[key] = picture;
        return picture;
    }
};

Pictures& pictures() {
    static Pictures p;
    return p;
}

}  // namespace

Picture drawnOnce(const std::string& key, const Draw& draw) {
    Pictures& p = pictures();
    if (Picture ahead = p.take(key)) return ahead;
    if (auto it = p.shown.find(key); it != p.shown.end())
        if (Picture held = it->second.lock()) return held;
    if (auto it = p.drawing.find(key); it != p.drawing.end()) {
        const Drawing drawing = it->second;
        p.drawing.erase(it);
        auto* engine = platform::Engine::currentOrNull();
        // A job from an earlier engine is skipped, and the picture is drawn below instead.
        if (engine && engine->serial() == drawing.engine) {
            // Finishing the job runs the callback given in drawAhead, which fills `ready` for the
            // take that follows.
            engine->service<platform::BackgroundWork>().finish(drawing.job);
            if (Picture ahead = p.take(key)) return ahead;
        }
    }
    auto picture = std::make_shared<const platform::render::Image>(draw());
    p.shown[key] = picture;
    return picture;
}

void drawAhead(const std::string& key, Draw draw) {
    Pictures& p = pictures();
    if (p.ready.contains(key)) return;
    // An expired entry doesn't count as shown: its picture is gone and has to be drawn again.
    if (auto it = p.shown.find(key); it != p.shown.end() && !it->second.expired()) return;
    auto& engine = platform::Engine::current();
    // An entry left by an earlier engine doesn't block a new job; the assignment at the end
    // replaces it.
    if (auto it = p.drawing.find(key);
        it != p.drawing.end() && it->second.engine == engine.serial())
        return;
    const auto job = engine.service<platform::BackgroundWork>().run<platform::render::Image>(
        std::move(draw), [key](platform::render::Image picture) {
            Pictures& held = pictures();
            held.drawing.erase(key);
            held.ready[key] = std::make_shared<const platform::render::Image>(std::move(picture));
        });
    p.drawing[key] = Drawing{engine.serial(), job};
}

}  // namespace Pallix::Scenes::Kit
