/*
 * Checks a picture's name, runs a saver on a worker thread and posts the outcome back to the main
 * thread. save() starts one task per accepted request and keeps its future in running_, which
 * later saves prune, settle() polls for the work-in-flight service and the destructor waits on.
 * The worker lambda captures its own values instead of `this`, so running_ and saver_ stay with
 * the calling thread.
 */
#include "platform/pictures/picture_library.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/log.h"
#include "platform/engine/work_in_flight.h"
#include "platform/pictures/pictures_folder.h"
#include "platform/render/image_codec.h"

namespace platform::pictures {
namespace {

// None of the accepted characters is '/' or '.', so a name stays a single path component under the
// album: "../escape" fails at its first character.
bool isPictureName(const std::string& name) {
    return !name.empty() && name.size() <= PictureLibrary::kMaxName &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '_' || c == '-';
           });
}

}  // namespace

// inFlight_ is declared last, so running_ already exists when the callback that reads it is
// registered.
PictureLibrary::PictureLibrary(Engine& engine)
    : engine_(engine),
      post_(engine.service<MainThreadQueue>().poster()),
      inFlight_(
          engine.service<WorkInFlight>().add([this](auto patience) { return settle(patience); })) {}

PictureLibrary::~PictureLibrary() {
    // The callback holds `this`, so it goes first, before the members it reads are torn down.
    engine_.service<WorkInFlight>().remove(inFlight_);
    for (auto& save : running_)
        save.done.wait();
}

std::size_t PictureLibrary::settle(std::chrono::steady_clock::duration patience) {
    // A save has posted its outcome before its future is ready.
    std::size_t underWay = 0;
    // Each deadline counts from that save's own start: with a patience of 50 ms, a save begun 30
    // ms ago is waited for 20 ms at most, and an older one is merely polled.
    for (auto& save : running_)
        if (save.done.wait_until(save.since + patience) != std::future_status::ready) ++underWay;
    return underWay;
}

PictureLibrary& PictureLibrary::current() {
    return Engine::current().service<PictureLibrary>();
}

void PictureLibrary::setSaver(Saver saver) {
    saver_ = std::move(saver);
}

void PictureLibrary::save(render::Image image, std::string name, Done done, Failed failed) {
    // Only ready futures are erased, because destroying an unfinished std::async future would
    // block here until its save ended.
    std::erase_if(running_, [](const Running& save) {
        return save.done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!isPictureName(name) || image.empty()) {
        const std::string reason =
            image.empty() ? "the picture is empty" : "not a picture name: \"" + name + "\"";
        // Posted instead of called directly, so `failed` does not run inside save() and the caller
        // sees one order of events for both kinds of outcome.
        post_([failed = std::move(failed), reason] { failed(reason); });
        return;
    }
    // Copied on the calling thread, so a later setSaver() does not affect a save already started.
    Saver saver = saver_ ? saver_ : Saver(&PictureLibrary::saveToPicturesFolder);
    running_.push_back(
        {std::chrono::steady_clock::now(),
         std::async(std::launch::async,
                    [post = post_, saver = std::move(saver), image = std::move(image),
                     name = std::move(name), done = std::move(done),
                     failed = std::move(failed)]() mutable {
                        // The futures are waited on but get() is not called, so an exception left
                        // in one would go unnoticed; it becomes the reason for `failed` instead.
                        try {
                            SavedPicture saved = saver(image, name);
                            // The log is the main thread's.
                            post([done = std::move(done), saved = std::move(saved)] {
                                Log::info("[PictureLibrary] saved " + saved.file.string());
                                done(saved);
                            });
                        } catch (const std::exception& e) {
                            post([failed = std::move(failed), reason = std::string(e.what())] {
                                failed(reason);
                            });
                        }
                    })});
}

SavedPicture PictureLibrary::saveToPicturesFolder(const render::Image& image,
                                                  const std::string& name) {
    const std::filesystem::path album = PicturesFolder::path() / kAlbum;
    std::error_code ec;
    std::filesystem::create_directories(album, ec);
    // An album that already exists sets no error; a plain file in its place does.
    if (ec) throw PictureSaveError("cannot make " + album.string() + ": " + ec.message());
    SavedPicture saved{album / (name + ".png")};
    render::savePng(image, saved.file);
    return saved;
}

}  // namespace platform::pictures
