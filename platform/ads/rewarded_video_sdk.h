#pragma once
// The rewarded-video advertising SDK. No ad network can be reached from here, so this one
// serves a real clip from the streaming assets: it connects by itself a moment after it
// starts, loads content per placement after a delay, and plays it full screen over the app
// with a countdown and a close button (video_sheet.h). Its settings asset (ad_settings.h)
// switches in the failures a real network has.
//
// Every event reaches its subscribers on the main thread, in the Poll phase of a frame, even
// when the work behind it ran on a thread of the SDK's (content is checked on one).

#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_settings.h"
#include "platform/engine/engine.h"
#include "platform/rx/observable.h"
#include "platform/rx/unit.h"

namespace platform::ads {

class Placement;
struct SdkCore;

// The placement an event is about and, for failures, the SDK's error text.
struct PlacementEvent {
    std::shared_ptr<Placement> placement;
    std::string error;
};

class RewardedVideoSdk final : public EngineService {
  public:
    // Loads the settings and schedules the first connection.
    explicit RewardedVideoSdk(Engine& engine);
    ~RewardedVideoSdk() override;

    // The SDK of the current engine, started on first use.
    static RewardedVideoSdk& current();

    // Read at each step, so that a change applies to what happens next.
    AdSettings& settings();

    bool isConnected() const;
    // Raised at each connection made (more than once when the SDK reconnects).
    rx::Observable<rx::Unit> connectSucceeded() const;
    // The reason; the SDK tries again after ConnectRetrySeconds.
    rx::Observable<std::string> connectFailed() const;

    // The app's own id of the player, kept for the network's reward callbacks.
    void setUserIdentifier(const std::string& id);
    const std::string& userIdentifier() const;

    // A placement the settings list, once connected; nothing otherwise. The same name gives
    // the same placement.
    std::shared_ptr<Placement> createPlacement(std::string_view name);

    rx::Observable<PlacementEvent> requestFailed() const;
    rx::Observable<PlacementEvent> videoCompleted() const;
    rx::Observable<PlacementEvent> contentDismissed() const;
    rx::Observable<PlacementEvent> videoFailed() const;

  private:
    std::shared_ptr<SdkCore> core_;
};

class Placement : public std::enable_shared_from_this<Placement> {
  public:
    Placement(std::weak_ptr<SdkCore> core, std::string name);

    const std::string& name() const { return name_; }
    // Starts loading a video; the outcome is content available and ready, or requestFailed.
    // A request while one is loading or content is held changes nothing.
    void requestContent();
    bool isContentAvailable() const { return state_ == State::Loaded; }
    // Can be shown now: loaded and no video of this placement on screen.
    bool isContentReady() const { return state_ == State::Loaded && !onScreen_; }
    // Plays the loaded video full screen, which uses the content up; without content, a
    // video error.
    void showContent();

  private:
    friend struct SdkCore;
    enum class State { Empty, Loading, Loaded };

    std::weak_ptr<SdkCore> core_;
    std::string name_;
    State state_ = State::Empty;
    bool onScreen_ = false;
};

}  // namespace platform::ads
