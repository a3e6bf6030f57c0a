/*
 * Simulates an ad network with timers and a clip check on worker threads, and reports the outcomes
 * through subjects. The public classes only forward to one shared core, which owns the placements,
 * the timers and the workers. A placement goes from Empty to Loading on a request, to Loaded once
 * its clip has been checked, and back to Empty when it is shown or the request fails. Placement
 * state changes on the main thread only: a worker posts its result there and touches nothing of
 * the core itself. Delayed and posted work holds weak pointers, so it does nothing once the core
 * is gone.
 */
#include "platform/ads/rewarded_video_sdk.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ads/video_sheet.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/media/media_address.h"
#include "platform/media/video_decoder.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/frame_streams.h"
#include "platform/rx/subject.h"

namespace platform::ads {

namespace {

// The base of the order: each sheet adds the count of those opened before it, so the second gets
// 30001 and lies above the first.
constexpr int kSheetSortingOrder = 30000;  // above every canvas of the app

// Whether the clip can be played: opened and its first frame decoded. Runs on a worker.
std::string checkClip(const std::filesystem::path& clip) {
    // Constructing the decoder is the whole test. Its exception becomes the returned text, because
    // one that left the worker's thread function would end the program; an empty text means the
    // clip can be played.
    try {
        media::VideoDecoder decoder(clip);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

struct SdkCore : std::enable_shared_from_this<SdkCore> {
    struct Worker {
        std::thread thread;
        // Shared with the running thread, so the flag keeps its address when the vector moves its
        // Worker entries.
        std::shared_ptr<std::atomic<bool>> done;
    };

    explicit SdkCore(Engine& e)
        : engine(e), settings(AdSettings::load()), post(e.service<MainThreadQueue>().poster()) {}

    // The timers go first so that none starts new work. The joins then wait for clip checks still
    // running, since destroying a joinable std::thread terminates the program. What those checks
    // post finds the core expired and is dropped.
    ~SdkCore() {
        timers.dispose();
        for (Worker& w : workers)
            w.thread.join();
    }

    // Raises an event on the main thread, in the next frame's Poll phase.
    template <class T>
    void raise(const rx::Subject<T>& subject, T value) {
        // The job carries its own copies of the subject and the value, so it needs nothing from
        // the core when it runs a frame later. The caller has finished its state changes by then.
        post([subject, value = std::move(value)] { subject.onNext(value); });
    }

    // Runs work after the delay, unless the core has gone by then; that check is what lets callers
    // capture a bare this. It needs a core already owned by a shared_ptr, so it cannot be used
    // from the core's constructor.
    void after(double seconds, std::function<void()> work) {
        std::weak_ptr<SdkCore> weak = weak_from_this();
        timers.add(rx::timer(seconds).subscribe([weak, work = std::move(work)](std::int64_t) {
            if (weak.lock()) work();
        }));
    }

    void scheduleConnect(double seconds) {
        after(seconds, [this] { connect(); });
    }

    // Keeps itself going through after(): a failure schedules the next try, and a success
    // schedules a reconnection if one is set. With a connect delay of 1 and a reconnection every
    // 10 seconds, it connects at about 1, 11 and 21 seconds.
    void connect() {
        if (settings.connectFails) {
            Log::warning("[RewardedVideo] connection failed; trying again later");
            raise(connectFailed, std::string("the ad network could not be reached"));
            scheduleConnect(settings.connectRetrySeconds);
            return;
        }
        // Set before the event is queued, so a subscriber can call createPlacement from its
        // handler.
        connected = true;
        Log::info("[RewardedVideo] connected");
        raise(connectSucceeded, rx::Unit{});
        if (settings.reconnectEverySeconds > 0)
            after(settings.reconnectEverySeconds, [this] {
                Log::info("[RewardedVideo] connection dropped; reconnecting");
                connect();
            });
    }

    // Needs a placement held by a shared_ptr; the event then keeps it alive until the subscribers
    // have run.
    PlacementEvent event(Placement& p, std::string error = {}) {
        return {p.shared_from_this(), std::move(error)};
    }

    void request(Placement& p) {
        if (p.state_ != Placement::State::Empty) {
            Log::info("[RewardedVideo] " + p.name() + ": content already requested");
            return;
        }
        if (!connected) {
            raise(requestFailed, event(p, "not connected"));
            return;
        }
        // Set at once, not when the delay is over, so that a second request in between is turned
        // away above.
        p.state_ = Placement::State::Loading;
        // The failure is settled per request, when it is made. With failNextRequests at 1, this
        // request takes the failure and leaves 0, and the next one succeeds even if it comes
        // before this one's outcome.
        const bool fail = settings.failNextRequests > 0;
        if (fail) --settings.failNextRequests;
        std::weak_ptr<Placement> weakPlacement = p.weak_from_this();
        after(settings.requestDelaySeconds,
              [this, weakPlacement, fail] { loadOnWorker(weakPlacement, fail); });
    }

    // The network's "no fill" is known at once; the clip is checked on a worker, whose
    // outcome is handed to the main thread.
    void loadOnWorker(std::weak_ptr<Placement> weakPlacement, bool fail) {
        // Clears finished threads at each load, so the list does not grow with the number of
        // videos requested.
        joinFinishedWorkers();
        std::weak_ptr<SdkCore> weak = weak_from_this();
        // Called only from posted jobs, so the weak pointers are locked on the main thread. A
        // worker thus never holds the last reference to the core, whose destructor would have it
        // join itself.
        auto deliver = [weak, weakPlacement](const std::string& error) {
            auto core = weak.lock();
            auto placement = weakPlacement.lock();
            if (core && placement) core->loaded(*placement, error);
        };
        if (fail) {
            post([deliver] { deliver("no fill: the network had no video to offer"); });
            return;
        }
        std::filesystem::path clip;
        // An address that cannot be resolved must still be delivered as an error, or the placement
        // would stay in Loading and ignore every later request.
        try {
            clip = media::resolveMediaAddress(settings.clip);
        } catch (const std::exception& e) {
            post([deliver, error = std::string(e.what())] { deliver(error); });
            return;
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The poster is copied into the thread, which therefore reads no member of the core.
        std::thread thread([deliver, clip, done, post = post] {
            post([deliver, error = checkClip(clip)] { deliver(error); });
            // Stored last, so joining a worker marked done waits for no more than the thread's
            // exit.
            done->store(true);
        });
        workers.push_back({std::move(thread), std::move(done)});
    }

    // Already runs in a posted job on the main thread, which is why the failure goes straight to
    // the subject instead of through raise(). The state is back to Empty before that, so a
    // subscriber may request again from its handler.
    void loaded(Placement& p, const std::string& error) {
        if (p.state_ != Placement::State::Loading) return;
        if (!error.empty()) {
            p.state_ = Placement::State::Empty;
            Log::warning("[RewardedVideo] " + p.name() + ": request failed: " + error);
            requestFailed.onNext(event(p, error));
            return;
        }
        p.state_ = Placement::State::Loaded;
        Log::info("[RewardedVideo] " + p.name() + ": content ready");
    }

    void show(Placement& p) {
        if (p.state_ != Placement::State::Loaded) {
            raise(videoFailed, event(p, "no content loaded"));
            return;
        }
        p.state_ = Placement::State::Empty;  // a showing uses the content up
        // Checked after the content is used up, so a simulated failure costs the loaded video too.
        if (settings.videoFails) {
            raise(videoFailed, event(p, "the video could not be played"));
            return;
        }
        // Set before the sheet opens, so a handler that clears it cannot be overwritten. A new
        // video may load meanwhile, but isContentReady() stays false until the sheet is dismissed
        // or fails.
        p.onScreen_ = true;
        std::weak_ptr<SdkCore> weak = weak_from_this();
        std::weak_ptr<Placement> weakPlacement = p.weak_from_this();
        // Wraps a handler so that it runs only while both core and placement exist, and holds both
        // for the length of the call. The sheet's own arguments follow these two.
        auto with = [weak, weakPlacement](auto fn) {
            return [weak, weakPlacement, fn](auto&&... args) {
                auto core = weak.lock();
                auto placement = weakPlacement.lock();
                if (core && placement) fn(*core, *placement, args...);
            };
        };
        // Completion leaves onScreen_ set, because the sheet stays up until it is dismissed; a
        // dismissal or a video error clears it.
        VideoSheet::Handlers handlers{
            with([](SdkCore& c, Placement& pl) { c.raise(c.videoCompleted, c.event(pl)); }),
            with([](SdkCore& c, Placement& pl, bool) {
                pl.onScreen_ = false;
                c.raise(c.contentDismissed, c.event(pl));
            }),
            with([](SdkCore& c, Placement& pl, const std::string& error) {
                pl.onScreen_ = false;
                Log::warning("[RewardedVideo] " + pl.name() + ": video error: " + error);
                c.raise(c.videoFailed, c.event(pl, error));
            }),
        };
        // The clip is read from the settings again here, so one changed since loading has not been
        // checked and can still end in a video error.
        VideoSheet::open(engine, p.name(), settings.clip, kSheetSortingOrder + sheetsOpened++,
                         std::move(handlers),
                         {settings.playerClosesEarly, settings.closeEarlyAfterSeconds,
                          settings.playerClosesAtEnd});
    }

    void joinFinishedWorkers() {
        // The predicate joins before it returns true, since the entry is destroyed right after.
        std::erase_if(workers, [](Worker& w) {
            if (!w.done->load()) return false;
            w.thread.join();
            return true;
        });
    }

    Engine& engine;
    AdSettings settings;
    MainThreadQueue::Poster post;
    bool connected = false;
    std::string userIdentifier;
    // The transparent comparison lets createPlacement look up a string_view without building a
    // string.
    std::map<std::string, std::shared_ptr<Placement>, std::less<>> placements;
    rx::Subject<rx::Unit> connectSucceeded;
    rx::Subject<std::string> connectFailed;
    rx::Subject<PlacementEvent> requestFailed, videoCompleted, contentDismissed, videoFailed;
    rx::CompositeDisposable timers;
    std::vector<Worker> workers;
    int sheetsOpened = 0;
};

// ---- the SDK ------------------------------------------------------------------------------

RewardedVideoSdk::RewardedVideoSdk(Engine& engine) : core_(std::make_shared<SdkCore>(engine)) {
    Log::info("[RewardedVideo] started; connecting");
    // Scheduled here and not in the core's constructor, because weak_from_this() is empty until
    // make_shared has returned.
    core_->scheduleConnect(core_->settings.connectDelaySeconds);
}

RewardedVideoSdk::~RewardedVideoSdk() = default;

RewardedVideoSdk& RewardedVideoSdk::current() {
    return Engine::current().service<RewardedVideoSdk>();
}

AdSettings& RewardedVideoSdk::settings() {
    return core_->settings;
}

bool RewardedVideoSdk::isConnected() const {
    return core_->connected;
}

rx::Observable<rx::Unit> RewardedVideoSdk::connectSucceeded() const {
    return core_->connectSucceeded.asObservable();
}

rx::Observable<std::string> RewardedVideoSdk::connectFailed() const {
    return core_->connectFailed.asObservable();
}

void RewardedVideoSdk::setUserIdentifier(const std::string& id) {
    core_->userIdentifier = id;
    Log::info("[RewardedVideo] user identifier " + id);
}

const std::string& RewardedVideoSdk::userIdentifier() const {
    return core_->userIdentifier;
}

// An existing placement is found before the settings are consulted, so it remains available even
// if its name is later taken off the list.
std::shared_ptr<Placement> RewardedVideoSdk::createPlacement(std::string_view name) {
    if (!core_->connected) return nullptr;
    if (auto found = core_->placements.find(name); found != core_->placements.end())
        return found->second;
    const auto& known = core_->settings.placements;
    if (std::find(known.begin(), known.end(), name) == known.end()) {
        Log::warning("[RewardedVideo] no placement " + std::string(name));
        return nullptr;
    }
    // The placement takes the core as a weak pointer. The core's map owns the placement, and a
    // strong pointer back would keep both alive for ever.
    auto placement = std::make_shared<Placement>(core_, std::string(name));
    core_->placements.emplace(std::string(name), placement);
    Log::info("[RewardedVideo] placement " + std::string(name) + " created");
    return placement;
}

rx::Observable<PlacementEvent> RewardedVideoSdk::requestFailed() const {
    return core_->requestFailed.asObservable();
}
rx::Observable<PlacementEvent> RewardedVideoSdk::videoCompleted() const {
    return core_->videoCompleted.asObservable();
}
rx::Observable<PlacementEvent> RewardedVideoSdk::contentDismissed() const {
    return core_->contentDismissed.asObservable();
}
rx::Observable<PlacementEvent> RewardedVideoSdk::videoFailed() const {
    return core_->videoFailed.asObservable();
}

// ---- placements ---------------------------------------------------------------------------

Placement::Placement(std::weak_ptr<SdkCore> core, std::string name)
    : core_(std::move(core)), name_(std::move(name)) {}

void Placement::requestContent() {
    // Does nothing when the app still holds the placement after the SDK has gone.
    if (auto core = core_.lock()) core->request(*this);
}

void Placement::showContent() {
    if (auto core = core_.lock()) core->show(*this);
}

}  // namespace platform::ads
