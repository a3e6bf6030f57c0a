#include "app/ui/loading_indicator.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/time.h"

namespace Pallix {

void LoadingIndicator::update() {
    // Unscaled: a paused game still shows that it waits.
    phase_ = std::fmod(phase_ + platform::Time::unscaledDeltaTime() / TurnSeconds, 1.0);
    paint();
}

void LoadingIndicator::paint() {
    const double count = static_cast<double>(Dots.size());
    for (std::size_t i = 0; i < Dots.size(); ++i) {
        if (!Dots[i]) continue;
        // How far dot i lies behind the head, in dots.
        const double behind = std::fmod(phase_ * count - static_cast<double>(i) + count, count);
        const double tail = std::max(0.0, 1.0 - behind / (count * 0.6));
        const double alpha = DimAlpha + (1.0 - DimAlpha) * tail * tail;
        Dots[i]->color.a = static_cast<std::uint8_t>(std::lround(alpha * 255));
        const float scale = 0.7f + 0.45f * static_cast<float>(tail);
        Dots[i]->gameObject().transform().setLocalScale({scale, scale, 1});
    }
}

}  // namespace Pallix
