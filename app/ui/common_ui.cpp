/*
 * Finds the click guard and puts it down at initialization, switches it on request, and from start
 * to onDestroy logs the ad SDK's connection events.
 */
#include "app/ui/common_ui.h"

#include <algorithm>

#include "platform/ads/rewarded_video_sdk.h"
#include "platform/engine/log.h"
#include "platform/ui/image.h"

namespace Pallix {

void CommonUI::initialize() {
    // A scene that did not wire the guard gets its child of that name.
    if (!ClickGuard)
        for (platform::GameObject* child : gameObject().children())
            if (child->name() == "ClickGuard") ClickGuard = child;
    disableClickGuard();
}

void CommonUI::start() {
    auto& sdk = platform::ads::RewardedVideoSdk::current();
    connectEvents_.add(sdk.connectSucceeded().subscribe(
        [this](const platform::rx::Unit&) { OnConnectSuccess(); }));
    connectEvents_.add(
        sdk.connectFailed().subscribe([this](const std::string&) { OnConnectFailure(); }));
}

void CommonUI::onDestroy() {
    // The handlers capture this, so they are removed while the component still exists.
    connectEvents_.dispose();
    UniqueComponent::onDestroy();
}

void CommonUI::enableClickGuard(int alpha) {
    if (!ClickGuard) return;
    // The colour is set before the guard becomes active, so it does not appear with the previous
    // caller's darkness; without an image it is still activated.
    if (auto* image = ClickGuard->getComponent<platform::ui::Image>())
        image->color =
            platform::ui::Color::black(static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)));
    ClickGuard->setActive(true);
}

void CommonUI::disableClickGuard() {
    if (ClickGuard) ClickGuard->setActive(false);
}

void CommonUI::OnConnectSuccess() {
    platform::Log::info("[CommonUI::OnConnectSuccess]");
}

void CommonUI::OnConnectFailure() {
    platform::Log::info("[CommonUI::OnConnectFailure]");
}

}  // namespace Pallix
