#pragma once
// Drives the playing video players: once a frame, in the Animation phase, each shows the
// frame due at the frame's unscaled time. Decoding runs here on the main thread, one frame
// ahead of what is shown, so there is no thread to stop and nothing to hand over.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/object.h"

namespace platform::media {

class VideoPlayer;

class MediaService final : public EngineService {
  public:
    explicit MediaService(Engine& engine);
    ~MediaService() override;

    void add(VideoPlayer& player);
    void remove(VideoPlayer& player);
    std::size_t playerCount() const { return players_.size(); }

  private:
    void presentAll();

    Engine& engine_;
    HookId hook_;
    std::vector<Handle<VideoPlayer>> players_;
};

}  // namespace platform::media
