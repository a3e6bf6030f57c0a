#pragma once
// The app's one rewarded-video placement, "Draw": keeps a video loaded, says whether one can
// be shown, shows it and reports whether the player watched it to the end. The draw screen
// turns a watched video into a free ten-card draw.
//
// A failed content request is asked again after a delay that doubles from 1 s up to 60 s and
// starts over once content has come, so that an ad network that keeps failing is not hammered;
// after a watched video or a video error the next one is asked for at once, after a video
// closed early at its dismissal.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/ads/rewarded_video_sdk.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/serial_disposable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"

namespace Pallix {

// Why a showing gave no reward: closed early, or the SDK's error text.
class VideoAdException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class VideoAdManager {
  public:
    static constexpr std::string_view Draw_Placement_Name = "Draw";
    static constexpr double FirstRetryDelaySeconds = 1;
    static constexpr double MaxRetryDelaySeconds = 60;

    // Subscribes to the events of the current engine's SDK.
    VideoAdManager();
    ~VideoAdManager();
    VideoAdManager(const VideoAdManager&) = delete;
    VideoAdManager& operator=(const VideoAdManager&) = delete;

    // Connected, the placement made, its content available and ready. Cheap.
    bool IsAvailableDrawPlacement() const;
    // Shows the video. One Unit (then completion) once the player closed it after watching it
    // to the end; VideoAdException "動画視聴が完了していない" when closed before, or with the
    // SDK's text on a video error. Call it when IsAvailableDrawPlacement() is true.
    platform::rx::Observable<platform::rx::Unit> ShowDrawPlacement();
    // Ends the event subscriptions and any pending re-request.
    void Dispose();

    // The wait before the next re-request after a failed one.
    double NextRetryDelaySeconds() const { return retryDelay_; }

  private:
    void onConnectSuccess();
    void onRequestFailure(const platform::ads::PlacementEvent& e);
    void onVideoComplete(const platform::ads::PlacementEvent& e);
    void onContentDismiss(const platform::ads::PlacementEvent& e);
    void onVideoError(const platform::ads::PlacementEvent& e);
    bool isDraw(const platform::ads::PlacementEvent& e) const;
    // At once, after content has come: the re-request delay starts over.
    void requestContentNow();

    platform::ads::RewardedVideoSdk& sdk_;
    platform::rx::CompositeDisposable subscriptions;
    platform::rx::SerialDisposable retry_;
    std::shared_ptr<platform::ads::Placement> drawPlacement;
    platform::rx::Subject<platform::rx::Unit> showDrawPlacementContentSubject;
    platform::rx::Subject<std::string> showDrawPlacementContentErrorSubject;
    bool isCompleted = false;
    double retryDelay_ = FirstRetryDelaySeconds;
};

}  // namespace Pallix
