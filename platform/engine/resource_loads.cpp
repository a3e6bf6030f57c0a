// Resources::loadAsync: requests wait in an engine service and are served together in the
// next frame's Poll phase, so a request is never done in the frame that made it (the store is
// small local files; reading them there costs less than handing them to a thread).

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"

namespace platform {
namespace {

class ResourceLoads final : public EngineService {
  public:
    explicit ResourceLoads(Engine& engine)
        : engine_(engine), hook_(engine.addHook(Phase::Poll, [this] { serve(); })) {}
    ~ResourceLoads() override { engine_.removeHook(hook_); }

    void queue(std::shared_ptr<ResourceRequest> request) { pending_.push_back(std::move(request)); }

  private:
    void serve() {
        // A request made while these are served waits for the next frame.
        serving_.swap(pending_);
        for (auto& request : serving_)
            request->complete(Resources::load(request->path()));
        serving_.clear();
    }

    Engine& engine_;
    HookId hook_;
    std::vector<std::shared_ptr<ResourceRequest>> pending_;
    std::vector<std::shared_ptr<ResourceRequest>> serving_;
};

}  // namespace

std::shared_ptr<ResourceRequest> Resources::loadAsync(std::string_view path) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) throw std::logic_error("Resources::loadAsync: no engine is running");
    auto request = std::make_shared<ResourceRequest>(std::string(path));
    engine->service<ResourceLoads>().queue(request);
    return request;
}

}  // namespace platform
