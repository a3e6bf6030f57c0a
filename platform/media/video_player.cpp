/*
 * Shows the last frame due at the time since play(), copying it from the decoder into one picture
 * that stays the same object. prepare() opens the file on demand, play() registers the player with
 * MediaService and starts the sound, and that service then calls present() once a frame until the
 * end or stop(). The sound flag is kept apart from the playing flag because a movie that ends by
 * itself leaves its sound running. Media errors caught while opening, rewinding or presenting end
 * in fail().
 */
#include "platform/media/video_player.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/media/audio_output.h"
#include "platform/media/audio_track.h"
#include "platform/media/media_address.h"
#include "platform/media/media_clock.h"
#include "platform/media/media_error.h"
#include "platform/media/media_service.h"
#include "platform/media/video_decoder.h"

namespace platform::media {
namespace {

// Frame times and the clock are both doubles of seconds; a frame due at 0.5 s is shown
// when the clock reads 0.5 s even if the two roundings differ in the last bits.
constexpr double kTimeSlack = 1e-6;

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::url(std::string url) {
    if (url == url_) return;
    // Must come before audio_ is reset: stopSound() stops the target only while its clip is still
    // audio_.
    stop();
    url_ = std::move(url);
    decoder_.reset();
    audio_.reset();
    error_.clear();
}

void VideoPlayer::enableAudioTrack(std::uint16_t track, bool enabled) {
    if (track == 0) audioTrack0_ = enabled;
}

void VideoPlayer::setTargetAudioSource(std::uint16_t track, AudioSource* source) {
    if (track == 0) target_ = source;
}

AudioSource* VideoPlayer::targetAudioSource(std::uint16_t track) const {
    return track == 0 ? target_.get() : nullptr;
}

bool VideoPlayer::prepare() {
    if (decoder_) return true;
    if (source_ != VideoSource::Url) {
        fail("[VideoPlayer] no video clip: set the source to Url and give an address");
        return false;
    }
    try {
        const auto file = resolveMediaAddress(url_);
        // Held in a local until the sound has loaded too, so an exception there leaves decoder_
        // null and the next prepare() tries again.
        auto decoder = std::make_unique<VideoDecoder>(file);
        audio_ = loadAudioTrack(file, AudioOutput::kFrequency);
        decoder_ = std::move(decoder);
        error_.clear();
        return true;
    } catch (const MediaError& e) {
        fail(std::string("[VideoPlayer] ") + e.what());
        return false;
    }
}

void VideoPlayer::play() {
    if (playing_) return;
    if (!isActiveAndEnabled()) {
        Log::warning("[VideoPlayer] cannot play on an inactive object: " + name());
        return;
    }
    if (!prepare()) return;
    try {
        // A decoder just opened stands at -1, before its first frame, and needs no rewind.
        if (decoder_->currentFrameIndex() >= 0) decoder_->rewind();
    } catch (const MediaError& e) {
        fail(std::string("[VideoPlayer] ") + e.what());
        return;
    }
    playing_ = true;
    startedAt_ = mediaNow(engine());
    if (!registered_) {
        engine().service<MediaService>().add(*this);
        registered_ = true;
    }
    startSound();
    // Elapsed time is 0 here, so a first frame due at 0 is in the texture before play() returns.
    present(startedAt_);
}

void VideoPlayer::stop() {
    if (!playing_) return;
    playing_ = false;
    stopSound();
    unregister();
}

long VideoPlayer::frame() const {
    return decoder_ ? decoder_->currentFrameIndex() : -1;
}

double VideoPlayer::length() const {
    return decoder_ ? decoder_->length() : 0;
}

int VideoPlayer::width() const {
    return decoder_ ? decoder_->width() : 0;
}

int VideoPlayer::height() const {
    return decoder_ ? decoder_->height() : 0;
}

void VideoPlayer::present(double now) {
    if (!playing_ || !decoder_) return;
    try {
        double elapsed = now - startedAt_;
        const double end = decoder_->length();
        if (looping_ && end > 0 && elapsed >= end - kTimeSlack) {
            // Whole laps pass without a picture; the new lap starts from the first frame.
            const double laps = std::floor((elapsed + kTimeSlack) / end);
            // Moving the start by whole laps keeps the phase. The slack inside floor() matters:
            // half a microsecond before the end already counts as one lap rather than none, and
            // the elapsed time left, slightly negative, still admits the frame due at 0.
            startedAt_ += laps * end;
            elapsed = now - startedAt_;
            decoder_->rewind();
            startSound();
        }
        bool advanced = false;
        // Steps through each frame that has come due, but only the last one is converted below, so
        // a slow engine frame skips pictures instead of delaying the movie.
        for (auto next = decoder_->nextFrameTime(); next && *next <= elapsed + kTimeSlack;
             next = decoder_->nextFrameTime()) {
            decoder_->advance();
            advanced = true;
        }
        if (advanced) {
            decoder_->writeCurrent(picture_);
            hasPicture_ = true;
        }
        // A movie without a known length ends when the decoder has no next frame.
        const bool ended = end > 0 ? elapsed >= end - kTimeSlack : !decoder_->nextFrameTime();
        if (ended && !looping_) {
            playing_ = false;
            soundStarted_ = false;  // the sound ends on its own clock
            unregister();
        }
    } catch (const MediaError& e) {
        fail(std::string("[VideoPlayer] ") + e.what());
    }
}

void VideoPlayer::onDestroy() {
    stop();
    unregister();
}

// From play() this only records and logs, since playing_ is not yet set; from present() it also
// ends playback.
void VideoPlayer::fail(const std::string& message) {
    error_ = message;
    Log::error(message);
    if (playing_) {
        playing_ = false;
        stopSound();
        unregister();
    }
}

void VideoPlayer::startSound() {
    if (audioMode_ != VideoAudioOutputMode::AudioSource || !audioTrack0_ || !audio_) return;
    AudioSource* target = target_.get();
    if (!target) return;
    target->clip(audio_);
    target->play();
    soundStarted_ = true;
}

void VideoPlayer::stopSound() {
    if (!soundStarted_) return;
    soundStarted_ = false;
    // Leaves the target alone if it has since been given another clip.
    if (AudioSource* target = target_.get(); target && target->clip() == audio_) target->stop();
}

// Can run inside the service's own call to present(), so remove() may arrive during that pass.
void VideoPlayer::unregister() {
    if (!registered_) return;
    registered_ = false;
    engine().service<MediaService>().remove(*this);
}

}  // namespace platform::media
