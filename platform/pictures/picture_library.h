#pragma once
// Keeps a picture for the player outside the app. The desktop writes a PNG file into the
// app's album folder of the user's pictures folder (pictures_folder.h); a phone build sets a
// saver of its own that hands the picture to the system's gallery or wallpaper picker.
// Saving runs on a worker thread; its outcome comes back on the main thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/render/image.h"

namespace platform::pictures {

struct SavedPicture {
    std::filesystem::path file;  // where it went
};

class PictureSaveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class PictureLibrary final : public EngineService {
  public:
    // Runs on the worker: keeps `image` under `name` and says where it went, or throws.
    using Saver = std::function<SavedPicture(const render::Image& image, const std::string& name)>;
    using Done = std::function<void(const SavedPicture&)>;
    using Failed = std::function<void(const std::string& reason)>;

    // The album folder in the pictures folder, and the longest name a picture may have.
    static constexpr const char* kAlbum = "Pallix";
    static constexpr std::size_t kMaxName = 100;

    explicit PictureLibrary(Engine& engine);
    // Waits for the saves under way; their outcomes are dropped with the engine.
    ~PictureLibrary() override;

    static PictureLibrary& current();

    // Keeps `image` at its full size under `name` (letters, digits, '_' and '-'); exactly
    // one of `done` and `failed` runs, on the main thread in a later frame. A name of other
    // characters, an empty image or a failed write fail with the reason.
    void save(render::Image image, std::string name, Done done, Failed failed);

    // Replaces the desktop's saver (empty: the desktop's again).
    void setSaver(Saver saver);

    // The desktop's saver: <pictures folder>/Pallix/<name>.png, the folders made as needed,
    // the file replaced whole or not at all.
    static SavedPicture saveToPicturesFolder(const render::Image& image, const std::string& name);

  private:
    struct Running {
        std::chrono::steady_clock::time_point since;
        std::future<void> done;
    };
    // How long the saves under way may hold a driver's frame (work_in_flight.h).
    std::size_t settle(std::chrono::steady_clock::duration patience);

    Engine& engine_;
    MainThreadQueue::Poster post_;
    Saver saver_;
    std::vector<Running> running_;
    std::uint64_t inFlight_;
};

}  // namespace platform::pictures
