#include "app/ui/drawn_once.h"

#include <map>

#include "platform/engine/background_work.h"

namespace Pallix::Scenes::Kit {
namespace {

struct Drawing {
    std::uint64_t engine = 0;  // a job of an engine that has gone is never delivered
    platform::BackgroundWork::JobId job = 0;
};

struct Pictures {
    std::map<std::string, std::shared_ptr<const platform::render::Image>> drawn;
    std::map<std::string, Drawing> drawing;
};

Pictures& pictures() {
    static Pictures p;
    return p;
}

}  // namespace

std::shared_ptr<const platform::render::Image> drawnOnce(const std::string& key, const Draw& draw) {
    Pictures& p = pictures();
    if (auto it = p.drawn.find(key); it != p.drawn.end()) return it->second;
    if (auto it = p.drawing.find(key); it != p.drawing.end()) {
        const Drawing drawing = it->second;
        p.drawing.erase(it);
        auto* engine = platform::Engine::currentOrNull();
        if (engine && engine->serial() == drawing.engine) {
            engine->service<platform::BackgroundWork>().finish(drawing.job);
            if (auto done = p.drawn.find(key); done != p.drawn.end()) return done->second;
        }
    }
    return p.drawn.emplace(key, std::make_shared<const platform::render::Image>(draw()))
        .first->second;
}

void drawAhead(const std::string& key, Draw draw) {
    Pictures& p = pictures();
    if (p.drawn.contains(key)) return;
    auto& engine = platform::Engine::current();
    if (auto it = p.drawing.find(key);
        it != p.drawing.end() && it->second.engine == engine.serial())
        return;
    const auto job = engine.service<platform::BackgroundWork>().run<platform::render::Image>(
        std::move(draw), [key](platform::render::Image picture) {
            Pictures& held = pictures();
            held.drawing.erase(key);
            held.drawn.emplace(key,
                               std::make_shared<const platform::render::Image>(std::move(picture)));
        });
    p.drawing[key] = Drawing{engine.serial(), job};
}

}  // namespace Pallix::Scenes::Kit
