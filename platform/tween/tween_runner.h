#pragma once
// The engine service that runs tweens: one per engine, advancing every tween in the engine's
// Animation phase. Entries stopped during the pass are marked and swept after it, so a
// completion message may start or stop tweens freely; a tween started during the pass runs
// from the next frame on.
//
// A tween counts its own time: game time, or unscaled time when it ignores the time scale.
// The frame it is started in adds nothing (that frame's delta was spent before it existed).
// It pauses while its object is inactive and ends quietly, with no message, once its object
// is destroyed.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/tween/easing.h"

namespace platform::tween {

using TweenId = std::uint64_t;

enum class TweenKind { Scale, ShakePosition, ShakeRotation };

// A parsed tween request (see tween.h for its parameter table).
struct TweenRequest {
    TweenKind kind = TweenKind::Scale;
    // Scale: the target per axis (an axis not given keeps its value). Shakes: the amplitude
    // per axis (not given: 0), in scene units or degrees.
    std::optional<float> x, y, z;
    double time = 1;
    double delay = 0;
    Ease ease = Ease::OutCubic;  // scale tweens; shakes fall off by shakeFalloff
    bool ignoreTimeScale = false;
    std::string onComplete;  // empty: no message
    // Who hears the message; nothing: the tweened object. A receiver that is gone hears nothing.
    std::optional<Handle<GameObject>> onCompleteTarget;
};

class TweenRunner final : public EngineService {
  public:
    explicit TweenRunner(Engine& engine);
    ~TweenRunner() override;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    TweenId start(GameObject& target, TweenRequest request);
    // Stopped tweens send no message. A stopped shake puts its object back where it began;
    // a stopped scale leaves the scale where it got to.
    void stop(const GameObject& target);
    void stopAll();

    bool running(TweenId id) const;
    std::size_t count() const;
    std::size_t count(const GameObject& target) const;

  private:
    struct Running {
        TweenId id;
        TweenRequest request;
        Handle<GameObject> target;
        const GameObject* targetKey;  // for matching after the target is gone
        std::int64_t startFrame;      // the frame whose delta it skips (-1: none)
        double elapsed = 0;
        bool begun = false;
        bool stopped = false;
        Vector3 startPosition{};
        Quaternion startRotation{};
        Vector3 startScale{};
        Vector3 endScale{};
        std::minstd_rand random;
    };

    void step();
    void sweep();
    static void begin(Running& tween, GameObject& object);
    static void apply(Running& tween, GameObject& object, double progress);
    static void restore(Running& tween);
    void deliver(const Running& tween, GameObject& object);

    Engine& engine_;
    HookId hook_;
    std::vector<Running> tweens_;
    TweenId nextId_ = 1;
    bool stepping_ = false;
    bool dirty_ = false;
};

}  // namespace platform::tween
