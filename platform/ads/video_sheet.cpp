/*
 * Shows a full-screen rewarded clip with its countdown, progress bar and close button, and reports
 * how the showing ended. The static open() builds the object tree, hands the parts to the
 * component and calls begin(), which starts playback and normally runs the first update(). From
 * then on update() polls the player for an error or the end of the clip, redraws the countdown and
 * bar, and applies the unattended closing rules. A tap leads to close() and an error to fail();
 * both check ended_ and go through finish(), so a showing reports either closed or failed, at most
 * once.
 */
#include "platform/ads/video_sheet.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/media/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widget_builders.h"

namespace platform::ads {

namespace {

using ui::Color;

constexpr Color kPlate = Color::black(150);
constexpr Color kReward{250, 204, 21, 255};
constexpr Color kRewardInk{40, 32, 0, 255};
// 1902 + 18 = 1920 is the bar's far edge. open() places the track and update() the fill from the
// same two values, so they line up.
constexpr float kBarTop = 1902, kBarHeight = 18;

}  // namespace

std::string VideoSheet::countdownText(int secondsLeft) {
    return "報酬まで あと " + std::to_string(secondsLeft) + " 秒";
}

VideoSheet& VideoSheet::open(Engine& engine, const std::string& placementName,
                             const std::string& clipAddress, int sortingOrder, Handlers handlers,
                             Unattended unattended) {
    GameObject& root = engine.createObject("RewardedVideoSheet");
    root.markDontDestroyOnLoad();
    root.addComponent<ui::Canvas>().sortingOrder = sortingOrder;

    // The backdrop catches every tap, so nothing of the app beneath reacts.
    GameObject& backdrop = engine.createObject("Backdrop", &root);
    backdrop.addComponent<ui::RectTransform>().stretch();
    backdrop.addComponent<ui::Image>().color = Color::black();

    GameObject& video = engine.createObject("Video", &root);
    video.addComponent<ui::RectTransform>().stretch();
    auto& player = video.addComponent<media::VideoPlayer>();
    player.source(media::VideoSource::Url);
    player.audioOutputMode(media::VideoAudioOutputMode::AudioSource);
    player.setTargetAudioSource(0, &video.addComponent<media::AudioSource>());
    video.addComponent<ui::RawImage>().color = Color::white();

    GameObject& badge = ui::placedChild(root, "AdBadge", {36, 50, 112, 64});
    ui::roundedShape(badge, kReward, 16);
    ui::labelChild(badge, "Label", {0, 0, 112, 64}, 34, kRewardInk).text = "広告";
    GameObject& plate = ui::placedChild(root, "CountdownPlate", {164, 46, 520, 72});
    ui::roundedShape(plate, kPlate, 36);
    auto& countdown = ui::labelChild(plate, "Countdown", {0, 0, 520, 72}, 38, Color::white());

    GameObject& close = ui::placedChild(root, "Close", {944, 34, 100, 100});
    ui::roundedShape(close, kPlate, 50);
    auto& closeButton = close.addComponent<ui::Button>();
    ui::labelChild(close, "Label", {0, 0, 100, 100}, 64, Color::white()).text = "×";

    ui::placedChild(root, "ProgressTrack", {0, kBarTop, 1080, kBarHeight})
        .addComponent<ui::Image>()
        .color = Color::white(70);
    GameObject& bar = ui::placedChild(root, "Progress", {0, kBarTop, 0, kBarHeight});
    bar.addComponent<ui::Image>().color = kReward;

    auto& sheet = root.addComponent<VideoSheet>();
    sheet.Countdown = countdown;
    sheet.Close = closeButton;
    sheet.progress_ = bar.getComponent<ui::RectTransform>();
    sheet.player_ = player;
    sheet.handlers_ = std::move(handlers);
    sheet.unattended_ = unattended;
    // The lambda holds a plain reference to the sheet, so the subscription must not outlive it;
    // finish() and onDestroy() both dispose it.
    sheet.closeClicks_ =
        closeButton.onClick().subscribe([&sheet](const rx::Unit&) { sheet.close(); });
    Log::info("[RewardedVideo] showing " + placementName);
    // Comes last because begin() can run update(), which needs the widgets, player and handlers
    // set above.
    sheet.begin(clipAddress);
    return sheet;
}

void VideoSheet::begin(const std::string& clipAddress) {
    player_->url(clipAddress);
    player_->play();
    startedAt_ = engine().frameTime().unscaledTime;
    if (!player_->error().empty()) return;  // reported by the next update
    if (const render::Image* picture = player_->texture())
        if (auto* raw = player_->gameObject().getComponent<ui::RawImage>())
            // The player keeps the same picture for its life; shared without owning it.
            raw->texture = std::shared_ptr<const render::Image>(std::shared_ptr<void>(), picture);
    // Fills in the countdown and bar at once. Handlers can fire from here, before open() returns:
    // with closeEarly set and a delay of 0, a playing clip is closed in this call.
    update();
}

void VideoSheet::update() {
    if (ended_ || !player_) return;
    if (!player_->error().empty()) {
        fail(player_->error());
        return;
    }
    const double elapsed = engine().frameTime().unscaledTime - startedAt_;
    // With errors ruled out above, a player that has stopped playing counts as having reached the
    // end. The flag is set before the handler runs, so completed is reported once.
    if (!completed_ && !player_->isPlaying()) {
        completed_ = true;
        if (handlers_.completed) handlers_.completed();
    }
    const double length = player_->length();
    if (Countdown) {
        if (completed_) {
            Countdown->text = EarnedText;
        } else {
            // Rounds up so that a begun second still counts: 15 s with 14.2 elapsed leaves 0.8 and
            // shows 1. Subtracting 1e-9 keeps noise such as 3.0000000001 from showing 4, and the
            // minimum of 1 avoids a 0 while the clip still plays.
            const int left = static_cast<int>(std::ceil(length - elapsed - 1e-9));
            Countdown->text = countdownText(left < 1 ? 1 : left);
        }
    }
    if (progress_) {
        // A length of 0 or less fills the bar and is never divided by. At 7.5 s of 30 the fraction
        // is 0.25, so the fill is 270 wide.
        const double done = completed_ || length <= 0 ? 1 : std::min(1.0, elapsed / length);
        progress_->place({0, kBarTop, static_cast<float>(1080 * done), kBarHeight});
    }
    if (unattended_.closeEarly && !completed_ && elapsed >= unattended_.closeEarlyAfterSeconds)
        close();
    else if (unattended_.closeAtEnd && completed_)
        close();
}

void VideoSheet::close() {
    if (ended_) return;
    const bool completed = completed_;
    // Ending first sets ended_, so a handler that calls close() or fail() again returns without a
    // second report.
    finish();
    if (handlers_.closed) handlers_.closed(completed);
}

void VideoSheet::fail(const std::string& error) {
    if (ended_) return;
    finish();
    if (handlers_.failed) handlers_.failed(error);
}

void VideoSheet::finish() {
    ended_ = true;
    if (player_) player_->stop();
    closeClicks_.dispose();
    engine().destroy(gameObject());
}

// Also covers a sheet destroyed without close() or fail(); no handler runs in that case.
void VideoSheet::onDestroy() {
    closeClicks_.dispose();
}

}  // namespace platform::ads
