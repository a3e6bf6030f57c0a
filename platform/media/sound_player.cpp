/*
 * Turns names into playing voices: clip() finds or decodes the sound, and playEffect() or
 * playMusic() starts it on its bus of the engine's AudioOutput. clip() looks in clips_, then among
 * the decodes prepare() left in loading_, and decodes on the spot when neither has it. A failed
 * name is kept as a null clip, so it is not read or logged again. Volumes and mute live in the
 * shared preference store, and their setters change the output first.
 */
#include "platform/media/sound_player.h"

#include <algorithm>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/media/audio_track.h"
#include "platform/media/media_error.h"
#include "platform/prefs/preference_store.h"

namespace platform::media {
namespace {

prefs::PreferenceStore& store() {
    return prefs::PreferenceStore::shared();
}

float clampLevel(float volume) {
    return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN is silence too
}

float level(std::string_view key, float fallback) {
    return clampLevel(store().getFloat(key, fallback));
}

}  // namespace

SoundPlayer::SoundPlayer(Engine& engine)
    : output_(engine.service<AudioOutput>()), work_(engine.service<BackgroundWork>()) {
    reloadSettings();
}

void SoundPlayer::reloadSettings() {
    output_.busVolume(AudioBus::Music, musicVolume());
    output_.busVolume(AudioBus::Effects, effectsVolume());
    output_.muted(muted());
}

struct SoundPlayer::Loaded {
    AudioClipPtr clip;
    std::string problem;  // why there is none
};

SoundPlayer::Loaded SoundPlayer::load(const std::filesystem::path& folder,
                                      const std::string& name) {
    for (const char* extension : {".wav", ".ogg"}) {
        const auto file = folder / (name + extension);
        std::error_code ec;
        // An error while looking counts as missing. A .wav that exists but cannot be decoded ends
        // the search without trying the .ogg.
        if (!std::filesystem::exists(file, ec)) continue;
        try {
            return {loadAudioTrack(file, AudioOutput::kFrequency), ""};
        } catch (const MediaError& e) {
            return {nullptr, e.what()};
        }
    }
    return {nullptr, "no sound " + name + " in " + folder.string()};
}

void SoundPlayer::keep(const std::string& name, const Loaded& loaded) {
    if (!loaded.clip) Log::warning("[SoundPlayer] " + loaded.problem);
    clips_.emplace(name, loaded.clip);
}

AudioClipPtr SoundPlayer::clip(std::string_view name) {
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    if (auto loading = loading_.find(name); loading != loading_.end()) {
        // The id is copied before erase() invalidates the iterator. Finishing the job should run
        // prepare()'s second lambda, which puts the clip, or null, into clips_.
        const BackgroundWork::JobId job = loading->second;
        loading_.erase(loading);
        work_.finish(job);
        if (auto found = clips_.find(name); found != clips_.end()) return found->second;
    }
    const std::string key(name);
    keep(key, load(Application::streamingAssetsPath() / "Sound", key));
    return clips_.find(key)->second;
}

void SoundPlayer::prepare(std::string_view name) {
    if (clips_.contains(name) || loading_.contains(name)) return;
    std::string key(name);
    // The first lambda holds copies and touches no member, so it can run on a worker. The second
    // changes the maps, and looks first so a failure already kept is not logged twice.
    loading_[key] = work_.run<Loaded>(
        [folder = Application::streamingAssetsPath() / "Sound", key] { return load(folder, key); },
        [this, key](Loaded loaded) {
            loading_.erase(key);
            if (!clips_.contains(key)) keep(key, loaded);
        });
}

VoiceId SoundPlayer::playEffect(std::string_view name, float gain) {
    AudioClipPtr sound = clip(name);
    if (!sound) return 0;
    return output_.start(std::move(sound), AudioBus::Effects, gain);
}

void SoundPlayer::playMusic(std::string_view name, double fadeSeconds) {
    if (name == musicName_) return;
    // The old loop is let go before the new one is looked up, so a name without a sound ends in
    // silence with music() empty.
    stopMusic(fadeSeconds);
    AudioClipPtr loop = clip(name);
    if (!loop) return;
    musicName_ = std::string(name);
    musicVoice_ = output_.start(std::move(loop), AudioBus::Music, 0.0f, true);
    // Rises from silence to 1, or to 0.2 while ducked. The bus volume multiplies this: at a music
    // volume of 0.6, a ducked loop is heard at 0.12.
    output_.fade(musicVoice_, ducked_ ? kDuckedGain : 1.0f, fadeSeconds);
}

void SoundPlayer::duckMusic(bool ducked) {
    if (ducked == ducked_) return;
    // Remembered even with no music playing, so a loop started later fades in to the ducked level.
    ducked_ = ducked;
    if (musicVoice_) output_.fade(musicVoice_, ducked ? kDuckedGain : 1.0f, 0.3);
}

void SoundPlayer::stopMusic(double fadeSeconds) {
    if (musicVoice_) output_.fade(musicVoice_, 0.0f, fadeSeconds, true);
    musicVoice_ = 0;
    musicName_.clear();
}

float SoundPlayer::musicVolume() const {
    return level(kMusicVolumeKey, kDefaultMusicVolume);
}

float SoundPlayer::effectsVolume() const {
    return level(kEffectsVolumeKey, kDefaultEffectsVolume);
}

bool SoundPlayer::muted() const {
    return store().getInt(kMutedKey, 0) == 1;
}

void SoundPlayer::setMusicVolume(float volume) {
    volume = clampLevel(volume);
    output_.busVolume(AudioBus::Music, volume);
    // Compared with the level as read back, so an unchanged one costs no write; nor does setting
    // the default 0.6 while the key is absent.
    if (volume != musicVolume()) store().setFloat(kMusicVolumeKey, volume);
}

void SoundPlayer::setEffectsVolume(float volume) {
    volume = clampLevel(volume);
    output_.busVolume(AudioBus::Effects, volume);
    if (volume != effectsVolume()) store().setFloat(kEffectsVolumeKey, volume);
}

void SoundPlayer::setMuted(bool muted) {
    output_.muted(muted);
    if (muted != this->muted()) store().setInt(kMutedKey, muted ? 1 : 0);
}

}  // namespace platform::media
