/*
 * Maps a fraction of elapsed time to a fraction of the way with closed-form polynomials and no
 * state; easeNamed() turns parameter text into the enum that ease() switches on.
 */
#include "platform/tween/easing.h"

#include <algorithm>

namespace platform::tween {

double ease(Ease curve, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::OutCubic: {
            const double u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            // Both halves give 0.5 at t = 0.5 (4 * 0.125 and 1 - 1/2), so the curve has no jump
            // there.
            if (t < 0.5) return 4 * t * t * t;
            const double u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::OutBack: {
            // c3 = c1 + 1 makes the formula 0 at t = 0, where u is -1: 1 - c3 + c1.
            constexpr double c1 = 1.70158, c3 = c1 + 1;
            const double u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

std::optional<Ease> easeNamed(std::string_view name) {
    if (name == "linear") return Ease::Linear;
    if (name == "easeOutCubic") return Ease::OutCubic;
    if (name == "easeInOutCubic") return Ease::InOutCubic;
    if (name == "easeOutBack") return Ease::OutBack;
    return std::nullopt;
}

double shakeFalloff(double t) {
    const double u = 1 - std::clamp(t, 0.0, 1.0);
    return u * u;
}

}  // namespace platform::tween
