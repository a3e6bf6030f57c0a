#pragma once
// An animation clip: a length in seconds, a wrap mode, and curves for the local position,
// rotation (Euler degrees), scale and alpha of the animated object and its descendants.
// A clip is an asset: built once, shared by the components that play it.
//
//   AnimationClip clip("Open", 0.5);
//   clip.scale("", {{0, {2, 0, 1}}, {0.5, {1, 1, 1}}}).alpha("Card", {{0, 0}, {0.5, 1}});

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/curve.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace platform::anim {

enum class WrapMode {
    Once,  // plays to its end, holds the last pose and stops
    Loop,  // starts over at its end and goes on playing
};

enum class Channel {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Alpha,  // the UI's CanvasGroup of the object (added when it has none)
};

// A moment of a clip that something listens for (a sound, say): a name and a number, such as
// which card of several turns then.
struct AnimationEvent {
    double time;
    std::string name;
    int value = 0;
};

struct VectorKey {
    double time;
    Vector3 value;
};

class AnimationClip {
  public:
    // A negative or non-finite length is an std::invalid_argument.
    AnimationClip(std::string name, double length, WrapMode wrapMode = WrapMode::Once);

    const std::string& name() const { return name_; }
    double length() const { return length_; }
    WrapMode wrapMode() const { return wrapMode_; }

    // `path` names the animated object ("") or a descendant by child names joined with "/"
    // ("Cards/Card11"). A channel given twice for a path keeps the last curve.
    AnimationClip& curve(const std::string& path, Channel channel, Curve curve);
    AnimationClip& position(const std::string& path, const std::vector<VectorKey>& keys);
    AnimationClip& rotation(const std::string& path, const std::vector<VectorKey>& degrees);
    AnimationClip& scale(const std::string& path, const std::vector<VectorKey>& keys);
    AnimationClip& alpha(const std::string& path, std::vector<Keyframe> keys);

    // Marks `time` (clamped to the clip) with an event; events are kept in time order, those
    // at one time in the order they were added.
    AnimationClip& event(double time, std::string name, int value = 0);
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Sets every animated value to its value at `time` (held at the ends). Values without a
    // curve keep theirs; a path that names no object is passed over.
    void sample(GameObject& root, double time) const;

  private:
    static constexpr int kChannels = 10;
    struct Track {
        std::string path;
        std::array<std::optional<Curve>, kChannels> curves;
    };

    Track& track(const std::string& path);
    static GameObject* resolve(GameObject& root, const std::string& path);
    AnimationClip& vectorCurves(const std::string& path, Channel first,
                                const std::vector<VectorKey>& keys);

    std::string name_;
    double length_;
    WrapMode wrapMode_;
    std::vector<Track> tracks_;
    std::vector<AnimationEvent> events_;
};

}  // namespace platform::anim
