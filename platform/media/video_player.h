#pragma once
// A component that plays an mp4 into a texture. The address is a local file (see
// media_address.h); the pictures appear in texture() on the engine's unscaled clock from
// play(), one frame of the engine at a time, so a movie never drifts from the game, and its
// sound goes to an AudioSource started at the same moment.
//
// A file that cannot be played leaves the player stopped with error() set and logged; it
// never throws out of play().

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/render/image.h"

namespace platform::media {

class VideoDecoder;

enum class VideoSource { VideoClip, Url };
enum class VideoAudioOutputMode { None, AudioSource };

class VideoPlayer : public Component {
  public:
    VideoPlayer();
    ~VideoPlayer() override;

    VideoSource source() const { return source_; }
    void source(VideoSource source) { source_ = source; }
    const std::string& url() const { return url_; }
    // A new address stops playback and forgets the file opened before.
    void url(std::string url);
    bool isLooping() const { return looping_; }
    void isLooping(bool looping) { looping_ = looping; }

    VideoAudioOutputMode audioOutputMode() const { return audioMode_; }
    void audioOutputMode(VideoAudioOutputMode mode) { audioMode_ = mode; }
    // Only track 0, the file's first sound track, exists.
    void enableAudioTrack(std::uint16_t track, bool enabled);
    bool isAudioTrackEnabled(std::uint16_t track) const { return track == 0 && audioTrack0_; }
    void setTargetAudioSource(std::uint16_t track, AudioSource* source);
    AudioSource* targetAudioSource(std::uint16_t track) const;

    // Opens the file now (play() does it when needed). False, with error() set, on failure.
    bool prepare();
    bool isPrepared() const { return decoder_ != nullptr; }
    // Plays from the start, showing the first frame at once. Does nothing while playing.
    void play();
    // Stops and rewinds; the texture keeps the last frame shown.
    void stop();
    // True from play() until the end of the last frame has passed, or stop().
    bool isPlaying() const { return playing_; }

    // The picture shown, once play() has shown a frame; the same image for the player's life.
    const render::Image* texture() const { return hasPicture_ ? &picture_ : nullptr; }
    long frame() const;     // the index of the frame shown, -1 before the first
    double length() const;  // seconds; 0 until prepared
    int width() const;      // pixels; 0 until prepared
    int height() const;
    const AudioClipPtr& audioClip() const { return audio_; }  // the movie's sound, once prepared
    const std::string& error() const { return error_; }       // empty while all is well

    // Shows the frame due at `now` (media time) and ends playback at the end of the movie.
    // Called by the engine's media service once a frame.
    void present(double now);

  protected:
    void onDisable() override { stop(); }
    void onDestroy() override;

  private:
    void fail(const std::string& message);
    void startSound();
    void stopSound();
    void unregister();

    VideoSource source_ = VideoSource::VideoClip;
    std::string url_;
    bool looping_ = false;
    VideoAudioOutputMode audioMode_ = VideoAudioOutputMode::None;
    bool audioTrack0_ = true;
    Handle<AudioSource> target_;

    std::unique_ptr<VideoDecoder> decoder_;
    AudioClipPtr audio_;
    render::Image picture_;
    bool hasPicture_ = false;
    bool playing_ = false;
    bool registered_ = false;
    bool soundStarted_ = false;
    double startedAt_ = 0;
    std::string error_;
};

}  // namespace platform::media
