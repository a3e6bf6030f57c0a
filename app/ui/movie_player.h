#pragma once
// The completion movie of a theme: plays once into the raw image on its own object, and the
// first tap (or "Fire1") after it has ended closes it; taps during playback do nothing.
#include <string_view>

#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"
#include "platform/render/image.h"
#include "platform/ui/raw_image.h"
#include "toolkit/behaviour.h"

namespace Pallix {

class MoviePlayer : public Corvane::Runtime::MyBehaviour {
  public:
    static constexpr std::string_view MoviePath = "/Movie/comp.mp4";

    // The streaming-assets directory followed directly by `path`.
    void SetMovie(std::string_view path);
    void Play();

  protected:
    void awake() override;
    void update() override;

  private:
    platform::media::VideoPlayer* videoPlayer = nullptr;
    platform::media::AudioSource* audioSource = nullptr;
    platform::ui::RawImage* rawImage = nullptr;
    const platform::render::Image* textureBuff = nullptr;
};

}  // namespace Pallix
