/*
 * Drives one video from loading to closing. awake points the player at the movie file and routes
 * its sound to the audio source on the same object; Play shows the object, ducks the music and
 * starts playback; update, run each frame, hands the picture to the raw image and waits for the
 * closing tap. Closing undoes Play: the video stops, the music returns and the object is
 * deactivated.
 */
#include "app/ui/movie_player.h"

#include <memory>
#include <string>

#include "app/ui/game_sounds.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"

namespace Pallix {

void MoviePlayer::awake() {
    videoPlayer = gameObject().getComponent<platform::media::VideoPlayer>();
    if (videoPlayer) {
        videoPlayer->source(platform::media::VideoSource::Url);
        SetMovie(MoviePath);
        videoPlayer->isLooping(false);
        videoPlayer->audioOutputMode(platform::media::VideoAudioOutputMode::AudioSource);
        audioSource = gameObject().getComponent<platform::media::AudioSource>();
        videoPlayer->enableAudioTrack(0, true);
        videoPlayer->setTargetAudioSource(0, audioSource);
    }
    rawImage = gameObject().getComponent<platform::ui::RawImage>();
}

void MoviePlayer::SetMovie(std::string_view path) {
    // The two parts are joined without a separator, so path must bring its own leading slash, as
    // MoviePath does.
    if (videoPlayer)
        videoPlayer->url(platform::Application::streamingAssetsPath().string() + std::string(path));
}

void MoviePlayer::Play() {
    activate(true);
    // The movie's own sound over the music, not into it.
    GameSounds::duckMusic(true);
    if (videoPlayer) videoPlayer->play();
}

void MoviePlayer::update() {
    if (!videoPlayer) return;
    // The texture can be null at first, so it is polled; once textureBuff is set, this block no
    // longer runs.
    if (!textureBuff) {
        if (const platform::render::Image* texture = videoPlayer->texture()) {
            platform::Log::info("[PlayMovie] Movie Set.");
            textureBuff = texture;
            // The player keeps the same image for its life; share it without owning it.
            if (rawImage)
                rawImage->texture = std::shared_ptr<const platform::render::Image>(
                    std::shared_ptr<void>(), texture);
        }
    }
    if (!videoPlayer->isPlaying() &&
        (platform::Input::touchCount() > 0 || platform::Input::getButtonDown("Fire1"))) {
        videoPlayer->stop();
        GameSounds::duckMusic(false);
        deactivate();
    }
}

}  // namespace Pallix
