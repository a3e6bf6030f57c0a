#include "platform/ads/video_sheet.h"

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

namespace platform::ads {

namespace {

using ui::Color;

GameObject& placed(GameObject& parent, const char* name, const Rect& rect) {
    GameObject& o = parent.engine().createObject(name, &parent);
    o.addComponent<ui::RectTransform>().place(rect);
    return o;
}

ui::Text& label(GameObject& parent, const Rect& rect, int size) {
    auto& text = placed(parent, "Label", rect).addComponent<ui::Text>();
    text.fontSize = size;
    text.color = Color::white();
    return text;
}

}  // namespace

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

    GameObject& pill = placed(root, "CountdownPanel", {30, 40, 520, 96});
    pill.addComponent<ui::Image>().color = Color::black(150);
    auto& countdown = label(pill, {0, 0, 520, 96}, 44);
    countdown.gameObject().setName("Countdown");

    GameObject& close = placed(root, "Close", {940, 40, 110, 110});
    close.addComponent<ui::Image>().color = Color::black(150);
    auto& closeButton = close.addComponent<ui::Button>();
    label(close, {0, 0, 110, 110}, 84).text = "×";

    auto& sheet = root.addComponent<VideoSheet>();
    sheet.Countdown = countdown;
    sheet.Close = closeButton;
    sheet.player_ = player;
    sheet.handlers_ = std::move(handlers);
    sheet.unattended_ = unattended;
    sheet.closeClicks_ =
        closeButton.onClick().subscribe([&sheet](const rx::Unit&) { sheet.close(); });
    Log::info("[RewardedVideo] showing " + placementName);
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
    update();
}

void VideoSheet::update() {
    if (ended_ || !player_) return;
    if (!player_->error().empty()) {
        fail(player_->error());
        return;
    }
    const double elapsed = engine().frameTime().unscaledTime - startedAt_;
    if (!completed_ && !player_->isPlaying()) {
        completed_ = true;
        if (handlers_.completed) handlers_.completed();
    }
    if (Countdown) {
        if (completed_) {
            Countdown->text = "Reward earned";
        } else {
            const int left = static_cast<int>(std::ceil(player_->length() - elapsed - 1e-9));
            Countdown->text = "Reward in " + std::to_string(left < 1 ? 1 : left) + " s";
        }
    }
    if (unattended_.closeEarly && !completed_ && elapsed >= unattended_.closeEarlyAfterSeconds)
        close();
    else if (unattended_.closeAtEnd && completed_)
        close();
}

void VideoSheet::close() {
    if (ended_) return;
    const bool completed = completed_;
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

void VideoSheet::onDestroy() {
    closeClicks_.dispose();
}

}  // namespace platform::ads
