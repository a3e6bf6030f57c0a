#pragma once
// The game's sounds by name, from StreamingAssets/Sound: effects played over each other, one
// music loop at a time that fades into the next, and the player's volumes and mute, kept in
// the preference store so they hold across runs. Fades run on the engine's clock.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/background_work.h"
#include "platform/engine/engine.h"
#include "platform/media/audio_output.h"

namespace platform::media {

class SoundPlayer final : public EngineService {
  public:
    static constexpr std::string_view kMusicVolumeKey = "MusicVolume";
    static constexpr std::string_view kEffectsVolumeKey = "EffectsVolume";
    static constexpr std::string_view kMutedKey = "SoundMuted";
    static constexpr float kDefaultMusicVolume = 0.6f;
    static constexpr float kDefaultEffectsVolume = 0.8f;
    static constexpr double kMusicFadeSeconds = 0.8;

    explicit SoundPlayer(Engine& engine);

    // Plays Sound/<name>.wav (or .ogg) once. A missing or unreadable file is logged once and
    // stays silent: a sound is never worth stopping the game for.
    VoiceId playEffect(std::string_view name, float gain = 1.0f);
    // Fades the music playing out and loops `name` in; asking for the loop already playing
    // keeps it going.
    void playMusic(std::string_view name, double fadeSeconds = kMusicFadeSeconds);
    void stopMusic(double fadeSeconds = kMusicFadeSeconds);
    const std::string& music() const { return musicName_; }
    // Lowers the music under something with a sound of its own (a movie, a video), and back.
    void duckMusic(bool ducked);
    static constexpr float kDuckedGain = 0.2f;

    // The player's settings, 0 to 1; a write that the store refuses throws its
    // PreferenceStoreError after the new level is already heard.
    float musicVolume() const;
    void setMusicVolume(float volume);
    float effectsVolume() const;
    void setEffectsVolume(float volume);
    bool muted() const;
    void setMuted(bool muted);
    // Reads the settings again (after the store changed under us) and applies them.
    void reloadSettings();

    // The named clip, decoded once; null when there is none.
    AudioClipPtr clip(std::string_view name);
    // Starts decoding the clip on the engine's workers (a scene about to play it prepares it):
    // clip() then waits for that instead of decoding on the main thread.
    void prepare(std::string_view name);

  private:
    struct Loaded;
    // Touches nothing but the file: it may run on a worker.
    static Loaded load(const std::filesystem::path& folder, const std::string& name);
    void keep(const std::string& name, const Loaded& loaded);

    AudioOutput& output_;
    BackgroundWork& work_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::map<std::string, BackgroundWork::JobId, std::less<>> loading_;
    std::string musicName_;
    VoiceId musicVoice_ = 0;
    bool ducked_ = false;
};

}  // namespace platform::media
