#pragma once
// Easing curves: how far along (0 to 1) a tween is at each fraction of its time. Every curve
// starts at 0 and ends exactly at 1.
//
//   linear          constant speed
//   easeOutCubic    quick start, gentle landing (the default of scale tweens)
//   easeInOutCubic  gentle at both ends
//   easeOutBack     lands a touch past its target and settles back

#include <optional>
#include <string_view>

namespace platform::tween {

enum class Ease { Linear, OutCubic, InOutCubic, OutBack };

double ease(Ease curve, double t);  // t is clamped to 0..1

// The curve of a name above; nothing for an unknown name.
std::optional<Ease> easeNamed(std::string_view name);

// How a shake's amplitude falls off over its time: full at the start, nothing at the end,
// most of the drop early so the last part is a settling tremor.
double shakeFalloff(double t);

}  // namespace platform::tween
