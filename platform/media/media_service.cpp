/*
 * Keeps the list of active players and, from an engine hook, gives each the same time once per
 * pass. The hook captures this object, so the destructor removes it.
 */
#include "platform/media/media_service.h"

#include <algorithm>

#include "platform/media/media_clock.h"
#include "platform/media/video_player.h"

namespace platform::media {

MediaService::MediaService(Engine& engine)
    : engine_(engine), hook_(engine.addHook(Phase::Animation, [this] { presentAll(); })) {}

MediaService::~MediaService() {
    engine_.removeHook(hook_);
}

void MediaService::add(VideoPlayer& player) {
    // A player added twice is stored once, so it is not presented twice in a frame.
    if (std::find(players_.begin(), players_.end(), &player) == players_.end())
        players_.emplace_back(&player);
}

void MediaService::remove(VideoPlayer& player) {
    std::erase_if(players_, [&](const Handle<VideoPlayer>& h) { return h == &player; });
}

void MediaService::presentAll() {
    const double now = mediaNow(engine_);
    // present() may finish a player, which removes it: walk a copy.
    const std::vector<Handle<VideoPlayer>> players = players_;
    for (const auto& player : players)
        if (player) player->present(now);
    // Drops handles that have become empty, which the loop above skipped.
    std::erase_if(players_, [](const Handle<VideoPlayer>& h) { return !h; });
}

}  // namespace platform::media
