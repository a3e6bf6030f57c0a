#pragma once
// The engine's sound output: one SDL audio device (16-bit stereo, 48 kHz) on which playing
// clips are mixed. With no device — SDL_AUDIODRIVER=dummy, or the device cannot be opened —
// it is a silent sink: clips "play" without sound and callers see the same timing, since
// every source keeps its time on the engine's clock, not the device's.
//
// Under SDL's disk driver (SDL_AUDIODRIVER=disk, which writes the stream to a file) the
// stream is paced by the engine's clock instead of the wall clock: the device thread waits
// until the engine has run past what it is about to write, and every sound starts at the
// stream frame of the engine time it was started at. The file is then the game's own
// timeline, sample for sample, even on a manual clock that runs far faster than real time.
// (SDL's writer also writes silent blocks while the device is still paused after opening,
// as many as its thread gets to; they are cut from the file's front when the device closes.)

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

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
    bool paced() const { return paced_; }
    int frequency() const { return kFrequency; }

    // Starts mixing `clip` from its beginning, now; the id fades or stops it.
    VoiceId start(AudioClipPtr clip, AudioBus bus = AudioBus::Effects, float gain = 1.0f,
                  bool loop = false);
    void stop(VoiceId voice);
    // Moves the voice's gain to `gain` over `seconds` from now; with `stopAtEnd` it then ends.
    void fade(VoiceId voice, float gain, double seconds, bool stopAtEnd = false);
    std::size_t voiceCount() const;  // clips still being mixed (always 0 when silent)

    void busVolume(AudioBus bus, float volume);  // 0 to 1
    void muted(bool muted);

    // The engine's unscaled time at the stream's first frame, and the stream frame of an
    // engine time: where a sound started then sits in what the device wrote.
    double streamStartTime() const { return startTime_; }
    StreamFrame frameAt(double engineTime) const;

  private:
    static void fill(void* self, std::uint8_t* stream, int bytes);
    StreamFrame startFrameNow() const;

    Engine& engine_;
    std::uint32_t device_ = 0;
    bool sdlAudioUp_ = false;
    bool paced_ = false;
    double startTime_ = 0;
    HookId hook_ = 0;
    VoiceId nextVoice_ = 1;

    mutable std::mutex lock_;  // guards what follows; the device thread mixes under it
    std::condition_variable engineMoved_;
    std::condition_variable mixed_;
    int blockFrames_ = 0;
    StreamFrame engineFrame_ = 0;    // paced: how far the engine has run
    std::uint64_t filledBytes_ = 0;  // paced: what the callback gave the disk writer
    std::string diskFile_;           // paced: the file the disk writer fills
    bool closing_ = false;
    AudioMixer mixer_{kFrequency};
};

}  // namespace platform::media
