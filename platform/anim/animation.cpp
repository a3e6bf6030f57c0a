/*
 * Keeps a set of shared clips and plays one at a time on the component's object. Both play methods
 * end in playClip, which poses the object at time 0; the driver joined in onEnable then calls
 * advance, which moves the time, samples the pose and passes the events crossed to fire. Listeners
 * run in the middle of this and may stop or replace the clip, so code after an event compares
 * playing_ with the clip it began with.
 */
#include "platform/anim/animation.h"

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace platform::anim {

// Null is ignored. A replacement keeps the old clip's place in the list, and a playing clip goes
// on in its old form, since playing_ holds its own share.
void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    for (auto& existing : clips_)
        if (existing->name() == clip->name()) {
            // Must come before the next line, which overwrites the entry compared here and moves
            // the new clip away.
            if (defaultClip_ == existing) defaultClip_ = clip;
            existing = std::move(clip);
            return;
        }
    if (!defaultClip_) defaultClip_ = clip;
    clips_.push_back(std::move(clip));
}

void Animation::addClip(AnimationClip clip) {
    addClip(std::make_shared<const AnimationClip>(std::move(clip)));
}

const AnimationClip* Animation::getClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name() == name) return c.get();
    return nullptr;
}

// Changes only what play() will start next; the clip playing now goes on, and an unknown name
// leaves the default as it was.
bool Animation::clip(std::string_view name) {
    for (const auto& c : clips_)
        if (c->name() == name) {
            defaultClip_ = c;
            return true;
        }
    return false;
}

bool Animation::play() {
    if (!defaultClip_) {
        Log::warning("[Animation::play] no default clip on " + name());
        return false;
    }
    return playClip(defaultClip_);
}

bool Animation::play(std::string_view clipName) {
    for (const auto& c : clips_)
        if (c->name() == clipName) return playClip(c);
    Log::warning("[Animation::play] no clip " + std::string(clipName) + " on " + name());
    return false;
}

bool Animation::playClip(std::shared_ptr<const AnimationClip> clip) {
    if (!isActiveAndEnabled()) return false;
    playing_ = std::move(clip);
    time_ = 0;
    skipFrame_ = frameToSkip(engine());
    // fire takes the clip by reference and compares it with playing_, so it needs a separate copy:
    // given playing_ itself, it could never notice a change.
    const std::shared_ptr<const AnimationClip> started = playing_;
    started->sample(gameObject(), 0);
    // An empty span with its start included passes just the events at 0; advance later excludes
    // its start, so they don't sound twice.
    fire(started, 0, 0, true);
    return true;
}

void Animation::fire(const std::shared_ptr<const AnimationClip>& clip, double from, double to,
                     bool withFrom) {
    if (!onEvent) return;
    for (const AnimationEvent& e : clip->events()) {
        // Events are sorted by time, so the first one past the span ends the search.
        if (e.time > to) break;
        if (e.time < from || (e.time == from && !withFrom)) continue;
        onEvent(e);
        if (playing_ != clip) return;  // the listener stopped or replaced it
    }
}

void Animation::stop() {
    playing_ = nullptr;
    time_ = 0;
}

bool Animation::isPlaying(std::string_view clipName) const {
    return playing_ && playing_->name() == clipName;
}

void Animation::onEnable() {
    engine().service<AnimationDriver>().join(*this, *this);
    if (playAutomatically && defaultClip_) play();
}

void Animation::onDisable() {
    stop();
    engine().service<AnimationDriver>().leave(*this);
}

void Animation::advance(const FrameTime& frame) {
    if (!playing_) return;
    const double before = time_;
    if (frame.frameCount != skipFrame_) time_ += frame.deltaTime;
    // Hold the clip: sampling may run code that stops or replaces it.
    const std::shared_ptr<const AnimationClip> clip = playing_;
    const double length = clip->length();
    // Durations arrive as floats; within float rounding of the end is the end.
    constexpr double kEndTolerance = 1e-6;
    // A looping clip of length 0 has no round to repeat and would make fmod give NaN, so it ends
    // like a Once clip.
    if (clip->wrapMode() == WrapMode::Loop && length > 0) {
        const double reached = time_;
        time_ = std::fmod(time_, length);
        clip->sample(gameObject(), time_);
        // Every round passed in this frame passes its events (a long frame may pass several).
        double at = before, remaining = reached - before;
        bool withFrom = false;
        // With length 1, going from 0.9 by 1.3 passes (0.9, 1], then [0, 1], then [0, 0.2], while
        // time_ is already 0.2. The cap of 64 rounds bounds the work when a frame is very long
        // against the clip.
        for (int round = 0; round < 64 && playing_ == clip; ++round) {
            if (at + remaining < length) {
                fire(clip, at, at + remaining, withFrom);
                break;
            }
            fire(clip, at, length, withFrom);
            remaining -= length - at;
            at = 0;
            withFrom = true;
        }
    } else if (time_ >= length - kEndTolerance) {
        clip->sample(gameObject(), length);
        fire(clip, before, length, false);
        // If a listener has started another clip, stopping here would end that one instead.
        if (playing_ == clip) stop();
    } else {
        clip->sample(gameObject(), time_);
        fire(clip, before, time_, false);
    }
}

}  // namespace platform::anim
