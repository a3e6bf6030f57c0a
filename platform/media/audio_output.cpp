/*
 * Opens the sound device and hands it the mixer, which SDL's audio thread then drains through a
 * callback while other threads add and remove voices under the device lock. If SDL audio or the
 * device is not available, device_ stays 0 and starting or stopping a clip leaves the mixer alone.
 */
#include "platform/media/audio_output.h"

#include <cstring>
#include <string>

#include <SDL.h>

#include "platform/engine/log.h"

namespace platform::media {
namespace {

// Holds the device lock for a scope, keeping the callback out. With device 0 there is no callback
// to exclude, so it does nothing.
class DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

}  // namespace

AudioOutput::AudioOutput(Engine&) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("[AudioOutput] no audio, playing silently: ") + SDL_GetError());
        return;
    }
    sdlAudioUp_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) {
        Log::info("[AudioOutput] dummy audio driver, playing silently");
        // device_ is still 0 here, which makes the output silent, but sdlAudioUp_ is set, so the
        // destructor shuts the subsystem down.
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::fill;
    // The callback gets this raw pointer, so the object must stay at its address while the device
    // is open.
    want.userdata = this;
    SDL_AudioSpec got{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        Log::info(std::string("[AudioOutput] no audio device, playing silently: ") +
                  SDL_GetError());
        return;
    }
    // SDL opens devices paused; the callback starts to run from here.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    // Closed before the members are destroyed, so the callback cannot reach a dead mixer.
    if (device_) SDL_CloseAudioDevice(device_);
    if (sdlAudioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId AudioOutput::start(AudioClipPtr clip) {
    // Ids are handed out in silence too and start at 1.
    const VoiceId id = nextVoice_++;
    if (silent()) return id;
    DeviceLock lock(device_);
    mixer_.add(id, std::move(clip));
    return id;
}

void AudioOutput::stop(VoiceId voice) {
    if (silent()) return;
    DeviceLock lock(device_);
    mixer_.remove(voice);
}

std::size_t AudioOutput::voiceCount() const {
    DeviceLock lock(device_);
    return mixer_.voiceCount();
}

void AudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    // Runs on SDL's audio thread with the device lock held.
    static_cast<AudioOutput*>(self)->mixer_.mix(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

}  // namespace platform::media
