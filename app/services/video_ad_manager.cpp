/*
 * Turns the ad SDK's events into a loaded video and one result per showing. A connection creates
 * the placement and requests content; a failed request starts the retry timer. During a showing,
 * completion sets isCompleted, and the dismissal that follows signals the subject on which
 * ShowDrawPlacement() judges that flag. An error goes through a second subject, and whichever
 * signals first ends the showing.
 */
#include "app/services/video_ad_manager.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/rx/frame_streams.h"
#include "platform/rx/observable.h"

namespace Pallix {

namespace {
using platform::Log;
using platform::ads::PlacementEvent;
using platform::rx::Unit;
}  // namespace

VideoAdManager::VideoAdManager() : sdk_(platform::ads::RewardedVideoSdk::current()) {
    subscriptions.add(
        sdk_.connectSucceeded().subscribe([this](const Unit&) { onConnectSuccess(); }));
    subscriptions.add(
        sdk_.requestFailed().subscribe([this](const PlacementEvent& e) { onRequestFailure(e); }));
    subscriptions.add(
        sdk_.videoCompleted().subscribe([this](const PlacementEvent& e) { onVideoComplete(e); }));
    subscriptions.add(sdk_.contentDismissed().subscribe(
        [this](const PlacementEvent& e) { onContentDismiss(e); }));
    subscriptions.add(
        sdk_.videoFailed().subscribe([this](const PlacementEvent& e) { onVideoError(e); }));
    // Disposing the subscriptions thus also cancels a waiting retry.
    subscriptions.add(retry_.asDisposable());
}

VideoAdManager::~VideoAdManager() {
    Dispose();
}

void VideoAdManager::Dispose() {
    subscriptions.dispose();
}

bool VideoAdManager::IsAvailableDrawPlacement() const {
    return sdk_.isConnected() && drawPlacement && drawPlacement->isContentAvailable() &&
           drawPlacement->isContentReady();
}

platform::rx::Observable<Unit> VideoAdManager::ShowDrawPlacement() {
    if (!drawPlacement)
        return platform::rx::throwError<Unit>(
            VideoAdException("[VideoAdManager] no placement " + std::string(Draw_Placement_Name)));
    // Cleared before the video starts, so that a completion left from the previous showing cannot
    // earn a reward. The video starts at this call and not at subscription, so the caller should
    // subscribe at once.
    isCompleted = false;
    drawPlacement->showContent();
    auto dismissed = showDrawPlacementContentSubject.first().select([this](const Unit&) {
        // A throw inside select reaches the subscriber as the stream's error.
        if (!isCompleted) throw VideoAdException("動画視聴が完了していない");
        return Unit{};
    });
    auto failed = showDrawPlacementContentErrorSubject.selectMany([](const std::string& error) {
        return platform::rx::throwError<Unit>(VideoAdException(error));
    });
    // Ends with the signal: the error branch would otherwise keep it open for good.
    return dismissed.merge(failed).take(1);
}

bool VideoAdManager::isDraw(const PlacementEvent& e) const {
    return e.placement && e.placement->name() == Draw_Placement_Name;
}

void VideoAdManager::onConnectSuccess() {
    // A repeated connect event keeps the placement already made.
    if (drawPlacement) return;
    drawPlacement = sdk_.createPlacement(Draw_Placement_Name);
    if (drawPlacement) drawPlacement->requestContent();
}

void VideoAdManager::onRequestFailure(const PlacementEvent& e) {
    if (!isDraw(e)) return;
    Log::warning("[VideoAdManager::OnRequestFailure] " + e.placement->name() + ": " + e.error +
                 "; asking again in " + std::to_string(static_cast<int>(retryDelay_)) + " s");
    // The timer holds its own reference to the placement and does not need the manager.
    const auto placement = drawPlacement;
    retry_.set(platform::rx::timer(retryDelay_).subscribe([placement](std::int64_t) {
        if (placement) placement->requestContent();
    }));
    // Successive failures wait 1, 2, 4, 8, 16, 32 and then 60 s, since 64 is over the limit.
    retryDelay_ = std::min(retryDelay_ * 2, MaxRetryDelaySeconds);
}

void VideoAdManager::onVideoComplete(const PlacementEvent& e) {
    if (!isDraw(e)) return;
    Log::info("[VideoAdManager::OnVideoComplete] " + e.placement->name());
    isCompleted = true;
    requestContentNow();
}

void VideoAdManager::onContentDismiss(const PlacementEvent& e) {
    if (!isDraw(e)) return;
    Log::info("[VideoAdManager::OnContentDismiss] " + e.placement->name());
    // A video closed before its end asked for no successor: without one the free draw would
    // never come back in this run.
    const bool closedEarly = !isCompleted;
    // The flag is read before this signal because a subscriber may start another showing in
    // response, which clears isCompleted and would make a watched video look closed early.
    showDrawPlacementContentSubject.onNext(Unit{});
    if (closedEarly) requestContentNow();
}

void VideoAdManager::onVideoError(const PlacementEvent& e) {
    if (!isDraw(e)) return;
    Log::warning("[VideoAdManager::OnVideoError] " + e.placement->name() + ": " + e.error);
    showDrawPlacementContentErrorSubject.onNext(e.error);
    requestContentNow();
}

void VideoAdManager::requestContentNow() {
    retryDelay_ = FirstRetryDelaySeconds;
    // Drops a waiting retry, which would otherwise send a second request after this one.
    retry_.set({});
    if (drawPlacement) drawPlacement->requestContent();
}

}  // namespace Pallix
