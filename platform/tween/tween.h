#pragma once
// Tweens on scene objects, driven by a parameter table (platform/tween/args.h):
//
//   "x", "y", "z"        number  scaleTo: the target scale per axis (an axis not given keeps
//                                its scale); shakes: the amplitude per axis (not given: 0), in
//                                scene units (shakePosition) or degrees (shakeRotation)
//   "time"               number  duration in seconds, default 1
//   "delay"              number  seconds before it begins, default 0
//   "oncomplete"         text    the message sent when it ends; none by default
//   "oncompletetarget"   object  who receives that message; by default the tweened object
//   "ignoretimescale"    flag    count unscaled time instead of game time, default false
//   "easetype"           text    a scale's curve (easing.h), default "easeOutCubic"
//
// A shake moves its object (locally) by a random offset within the amplitude, falling off
// (shakeFalloff in easing.h), and ends exactly where it began. A scale or shake captures
// its start values when it begins (after its delay). Any other key, a value of the wrong kind,
// a negative or non-finite time or delay, or an empty completion target is an
// std::invalid_argument, and nothing is started.
//
// A tween runs on the engine of its object; stopAll, isRunning and count() use the current
// engine. See tween_runner.h for how tweens advance, pause and end.

#include <cstddef>

#include "platform/engine/game_object.h"
#include "platform/tween/args.h"
#include "platform/tween/tween_runner.h"

namespace platform::tween {

TweenId scaleTo(GameObject& target, const Args& args);
TweenId shakePosition(GameObject& target, const Args& args);
TweenId shakeRotation(GameObject& target, const Args& args);

// Stops every tween of `target` (not of its children).
void stop(GameObject& target);
void stopAll();

bool isRunning(TweenId id);
std::size_t count();
std::size_t count(const GameObject& target);

// The parameter table as a request, or std::invalid_argument (as above).
TweenRequest parse(TweenKind kind, const Args& args);

}  // namespace platform::tween
