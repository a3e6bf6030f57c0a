/*
 * Opens an SDL device and fills it from the mixer, which is used only under lock_. When no device
 * is opened, starts, stops and fades return early and the mixer gets no voices. With the disk
 * driver, an end-of-frame hook raises engineFrame_, and fill() on the device thread blocks until
 * the engine has passed the whole block it is about to write. Shutdown then keeps a fixed order:
 * remove the hook, wait for the full blocks to be mixed, set closing_, close the device, trim the
 * file.
 */
#include "platform/media/audio_output.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <SDL.h>

#include "platform/engine/log.h"
#include "platform/media/media_clock.h"

namespace platform::media {
namespace {

// Cuts the blocks the disk writer wrote before the callback's first one (silence written
// while the device was still paused), so the file starts at the stream's frame 0.
void cutLeadingBlocks(const std::string& file, std::uint64_t filledBytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // With blocks of 1024 frames (4096 bytes), a file of five blocks of which the callback filled
    // three keeps its last 12288 bytes and loses the first 8192.
    if (error || size <= filledBytes) return;
    std::vector<char> kept(static_cast<std::size_t>(filledBytes));
    {
        std::ifstream in(file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(size - filledBytes));
        if (!in.read(kept.data(), static_cast<std::streamsize>(kept.size()))) return;
    }
    // Written beside the original and renamed over it only once the stream has closed, so a failed
    // read or write returns with the recording still as the driver left it.
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out.write(kept.data(), static_cast<std::streamsize>(kept.size()))) return;
    }
    std::filesystem::rename(part, file, error);
    if (error) Log::info("[AudioOutput] could not trim " + file + ": " + error.message());
}

}  // namespace

AudioOutput::AudioOutput(Engine& engine) : engine_(engine), startTime_(mediaNow(engine)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("[AudioOutput] no audio, playing silently: ") + SDL_GetError());
        return;
    }
    sdlAudioUp_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) {
        Log::info("[AudioOutput] dummy audio driver, playing silently");
        return;
    }
    paced_ = driver && std::strcmp(driver, "disk") == 0;
    // The engine paces the disk writer; SDL's own real-time wait would only slow it down.
    if (paced_ && !SDL_getenv("SDL_DISKAUDIODELAY")) SDL_setenv("SDL_DISKAUDIODELAY", "0", 0);
    SDL_AudioSpec want{};
    want.freq = kFrequency;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        // Must be cleared here: with both frame counts still 0, the destructor's condition 0 + 0 >
        // 0 would stay false for its whole twenty seconds.
        paced_ = false;
        Log::info(std::string("[AudioOutput] no audio device, playing silently: ") +
                  SDL_GetError());
        return;
    }
    blockFrames_ = got.samples;
    if (paced_) {
        const char* file = SDL_getenv("SDL_DISKAUDIOFILE");
        diskFile_ = file && *file ? file : "sdlaudio.raw";  // the disk driver's default
        hook_ = engine.addHook(Phase::EndOfFrame, [this] {
            const StreamFrame reached = frameAt(engine_.frameTime().unscaledTime);
            {
                std::lock_guard guard(lock_);
                engineFrame_ = std::max(engineFrame_, reached);
            }
            engineMoved_.notify_all();
        });
    }
    // SDL opens devices paused; starting this one last means blockFrames_ and the hook are in
    // place before fill() first runs.
    SDL_PauseAudioDevice(device_, 0);
}

AudioOutput::~AudioOutput() {
    if (hook_) engine_.removeHook(hook_);
    {
        std::unique_lock guard(lock_);
        // Paced, the file should hold everything the engine ran through: let the device
        // thread write what it still can (bounded, should that thread be stuck).
        if (paced_)
            mixed_.wait_for(guard, std::chrono::seconds(20),
                            [&] { return mixer_.position() + blockFrames_ > engineFrame_; });
        closing_ = true;
    }
    // Has to come before the close, which waits for the device thread: fill() could otherwise
    // still be waiting for an engine frame that will not come.
    engineMoved_.notify_all();
    if (device_) SDL_CloseAudioDevice(device_);
    // The device thread has ended by now, so filledBytes_ is final and can be read without the
    // lock.
    if (paced_) cutLeadingBlocks(diskFile_, filledBytes_);
    if (sdlAudioUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

StreamFrame AudioOutput::frameAt(double engineTime) const {
    return std::llround((engineTime - startTime_) * kFrequency);
}

StreamFrame AudioOutput::startFrameNow() const {
    // Unpaced, the device runs on its own clock: "now" is whatever it mixes next.
    return paced_ ? frameAt(mediaNow(engine_)) : 0;
}

VoiceId AudioOutput::start(AudioClipPtr clip, AudioBus bus, float gain, bool loop) {
    // An id is used up even when silent, so callers still get distinct, non-zero ones.
    const VoiceId id = nextVoice_++;
    if (silent()) return id;
    VoiceSettings settings{bus, gain, loop, startFrameNow()};
    std::lock_guard guard(lock_);
    mixer_.add(id, std::move(clip), settings);
    return id;
}

void AudioOutput::stop(VoiceId voice) {
    if (silent()) return;
    std::lock_guard guard(lock_);
    mixer_.remove(voice);
}

void AudioOutput::fade(VoiceId voice, float gain, double seconds, bool stopAtEnd) {
    if (silent()) return;
    const StreamFrame at = startFrameNow();
    // A negative length counts as zero; half a second is 24000 frames.
    const auto frames = static_cast<StreamFrame>(std::llround(std::max(seconds, 0.0) * kFrequency));
    std::lock_guard guard(lock_);
    mixer_.fade(voice, gain, at, frames, stopAtEnd);
}

std::size_t AudioOutput::voiceCount() const {
    std::lock_guard guard(lock_);
    return mixer_.voiceCount();
}

void AudioOutput::busVolume(AudioBus bus, float volume) {
    std::lock_guard guard(lock_);
    mixer_.busVolume(bus, volume);
}

void AudioOutput::muted(bool muted) {
    std::lock_guard guard(lock_);
    mixer_.muted(muted);
}

void AudioOutput::fill(void* self, std::uint8_t* stream, int bytes) {
    // Runs on SDL's audio thread.
    auto& output = *static_cast<AudioOutput*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const int frames = bytes / 4;
    std::unique_lock guard(output.lock_);
    if (output.paced_) {
        output.engineMoved_.wait(guard, [&] {
            // At position 2048 a block of 1024 frames waits until the engine has reached frame
            // 3072.
            return output.closing_ || output.engineFrame_ >= output.mixer_.position() + frames;
        });
        // Silent blocks written while closing count too: they reach the file as well, and the
        // trimming measures back from its end.
        output.filledBytes_ += static_cast<std::uint64_t>(bytes);
        if (output.closing_) {
            std::memset(stream, 0, static_cast<std::size_t>(bytes));
            return;
        }
    }
    output.mixer_.mix(out, frames);
    if (output.paced_) output.mixed_.notify_all();
}

}  // namespace platform::media
