#include "platform/render/sdl_runtime.h"

#include <stdexcept>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace platform::render {

SdlRuntime::SdlRuntime(bool video) : video_(video) {
    if (video_ && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
    if (TTF_Init() != 0) {  // counted: each TTF_Init needs one TTF_Quit
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(std::string("SDL_ttf could not start: ") + TTF_GetError());
    }
    // The codecs load on first use anyway; asking early reports a missing one once.
    static const bool codecs = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)codecs;
}

SdlRuntime::~SdlRuntime() {
    TTF_Quit();
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace platform::render
