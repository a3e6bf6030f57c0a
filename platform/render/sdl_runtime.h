#pragma once
// Keeps the SDL libraries the renderer uses initialised while any user lives: SDL itself
// (with video for a window), SDL_ttf and SDL_image. Failing to initialise throws.

namespace platform::render {

class SdlRuntime {
  public:
    explicit SdlRuntime(bool video);
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

  private:
    bool video_;
};

}  // namespace platform::render
