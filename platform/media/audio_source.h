#pragma once
// A component that plays one clip on the engine's sound output. Whether it is playing and
// how far it has got are measured on the engine's unscaled clock from play(), so the answer
// is the same with a sound card, the silent sink, or a manual clock in a test.

#include "platform/engine/component.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_output.h"

namespace platform::media {

class AudioSource : public Component {
  public:
    const AudioClipPtr& clip() const { return clip_; }
    // Setting another clip stops the one playing.
    void clip(AudioClipPtr clip);
    // Whose volume it plays at (effects unless said); takes effect at the next play().
    AudioBus bus() const { return bus_; }
    void bus(AudioBus bus) { bus_ = bus; }

    // Plays the clip from its start (again, when it is already playing). Without a clip, or
    // on an inactive object, it does nothing.
    void play();
    void stop();
    bool isPlaying() const;
    // Seconds since play(), up to the clip's length; 0 when not playing.
    double time() const;

  protected:
    void onDisable() override { stop(); }
    void onDestroy() override { stop(); }

  private:
    double elapsed() const;

    AudioClipPtr clip_;
    AudioBus bus_ = AudioBus::Effects;
    bool started_ = false;
    double startedAt_ = 0;
    VoiceId voice_ = 0;
};

}  // namespace platform::media
