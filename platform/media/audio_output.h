#pragma once
// The engine's sound output: one SDL audio device (16-bit stereo, 48 kHz) on which playing
// clips are mixed. With no device — SDL_AUDIODRIVER=dummy, or the device cannot be opened —
// it is a silent sink: clips "play" without sound and callers see the same timing, since
// every source keeps its time on the engine's clock, not the device's.

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_mixer.h"

namespace platform::media {

class AudioOutput final : public EngineService {
  public:
    static constexpr int kFrequency = 48000;

    explicit AudioOutput(Engine& engine);
    ~AudioOutput() override;  // closes the device, which ends its thread

    bool silent() const { return device_ == 0; }
    int frequency() const { return kFrequency; }

    // Starts mixing `clip` from its beginning; the id stops it early.
    VoiceId start(AudioClipPtr clip);
    void stop(VoiceId voice);
    std::size_t voiceCount() const;  // clips still being mixed (always 0 when silent)

  private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    bool sdlAudioUp_ = false;
    VoiceId nextVoice_ = 1;
    AudioMixer mixer_{kFrequency};  // guarded by the device lock
};

}  // namespace platform::media
