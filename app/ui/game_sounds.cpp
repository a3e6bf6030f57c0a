/*
 * Forwards each request to the sound player of the current engine, looked up anew every time, so
 * an engine must exist by then.
 */
#include "app/ui/game_sounds.h"

#include "platform/media/sound_player.h"
#include "platform/ui/event_system.h"

namespace Pallix::GameSounds {
namespace {

platform::media::SoundPlayer& player() {
    return platform::Engine::current().service<platform::media::SoundPlayer>();
}

}  // namespace

std::string thameMusic(int thame) {
    // Adding 8 keeps the remainder from going negative: theme 9 gives 1, and theme 0 gives -1,
    // then 7, so loop 8.
    const int n = ((thame - 1) % 8 + 8) % 8 + 1;
    return "Music_Thame_0" + std::to_string(n);
}

void play(const char* effect) {
    player().playEffect(effect);
}

void playMusic(const std::string& loop) {
    player().playMusic(loop);
}

void prepareMusic(const std::string& loop) {
    player().prepare(loop);
}

void duckMusic(bool ducked) {
    player().duckMusic(ducked);
}

void hearTaps(platform::Engine& engine) {
    engine.service<platform::ui::EventSystem>().onTapClick = [](platform::ui::Button&) {
        play(Tap);
    };
}

}  // namespace Pallix::GameSounds
