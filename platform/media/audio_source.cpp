/*
 * Starts and stops a voice on the output but judges progress by the clock alone: play() notes the
 * time, and isPlaying() compares what has elapsed since then with the clip's length.
 */
#include "platform/media/audio_source.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/media/media_clock.h"

namespace platform::media {

void AudioSource::clip(AudioClipPtr clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::warning("[AudioSource] cannot play on an inactive object: " + name());
        return;
    }
    // The earlier voice has to go first: once voice_ is overwritten, nothing here could stop it.
    stop();
    started_ = true;
    startedAt_ = mediaNow(engine());
    voice_ = engine().service<AudioOutput>().start(clip_, bus_);
}

void AudioSource::stop() {
    if (!started_) return;
    started_ = false;
    engine().service<AudioOutput>().stop(voice_);
    voice_ = 0;
}

double AudioSource::elapsed() const {
    return mediaNow(engine()) - startedAt_;
}

bool AudioSource::isPlaying() const {
    return started_ && clip_ && elapsed() < clip_->length();
}

double AudioSource::time() const {
    return isPlaying() ? elapsed() : 0;
}

}  // namespace platform::media
