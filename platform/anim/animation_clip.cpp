/*
 * Builds clips from keyframes and applies them to a hierarchy of objects. The building methods
 * store curves in one track per path, with one slot per channel, and keep events sorted by time
 * for the player. sample then finds each track's object from the given root and writes the values
 * for that moment. Since a clip stores paths and not objects, the same one can pose several
 * hierarchies.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "platform/ui/canvas_group.h"

namespace platform::anim {

namespace {

// The enum's order is the slot order in a track, so X, Y and Z of a vector must stay next to each
// other.
int index(Channel c) {
    return static_cast<int>(c);
}

// Applies the curves of three consecutive channels to a vector, leaving the rest as it is.
bool sampleVector(const std::optional<Curve>* curves, double time, Vector3& v) {
    bool any = false;
    float* parts[3] = {&v.x, &v.y, &v.z};
    for (int i = 0; i < 3; ++i)
        if (curves[i]) {
            *parts[i] = curves[i]->evaluate(time);
            any = true;
        }
    // Tells the caller whether anything changed, so that a vector without curves isn't written
    // back.
    return any;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, double length, WrapMode wrapMode)
    : name_(std::move(name)), length_(length), wrapMode_(wrapMode) {
    // NaN passes a plain "less than 0" test, hence the finite check. The clamp in event() also
    // relies on a length of at least 0. The message uses name_ because the parameter has been
    // moved from.
    if (!std::isfinite(length) || length < 0)
        throw std::invalid_argument("animation clip '" + name_ +
                                    "' needs a finite, non-negative length");
}

AnimationClip& AnimationClip::event(double time, std::string name, int value) {
    time = std::clamp(time, 0.0, length_);
    // upper_bound finds the place after all events of the same time: with events at 0.2 and 0.5,
    // another at 0.5 goes last. Animation::fire depends on this order to stop early.
    const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                     [](double t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, {time, std::move(name), value});
    return *this;
}

// Finds the path's track or adds an empty one. The reference lasts only until another track is
// added, which may move the vector's storage.
AnimationClip::Track& AnimationClip::track(const std::string& path) {
    for (Track& t : tracks_)
        if (t.path == path) return t;
    tracks_.push_back({path, {}});
    return tracks_.back();
}

AnimationClip& AnimationClip::curve(const std::string& path, Channel channel, Curve curve) {
    track(path).curves[index(channel)] = std::move(curve);
    return *this;
}

// Splits vector keys into three curves. `first` must be the X channel of its group, as the two
// slots after it are written too: ScaleX is 6, so slots 6, 7 and 8 are filled.
AnimationClip& AnimationClip::vectorCurves(const std::string& path, Channel first,
                                           const std::vector<VectorKey>& keys) {
    std::vector<Keyframe> x, y, z;
    for (const VectorKey& k : keys) {
        x.push_back({k.time, k.value.x});
        y.push_back({k.time, k.value.y});
        z.push_back({k.time, k.value.z});
    }
    // Built before any is stored, so a bad key list changes nothing.
    Curve cx(std::move(x)), cy(std::move(y)), cz(std::move(z));
    Track& t = track(path);
    t.curves[index(first)] = std::move(cx);
    t.curves[index(first) + 1] = std::move(cy);
    t.curves[index(first) + 2] = std::move(cz);
    return *this;
}

AnimationClip& AnimationClip::position(const std::string& path,
                                       const std::vector<VectorKey>& keys) {
    return vectorCurves(path, Channel::PositionX, keys);
}

AnimationClip& AnimationClip::rotation(const std::string& path,
                                       const std::vector<VectorKey>& degrees) {
    return vectorCurves(path, Channel::RotationX, degrees);
}

AnimationClip& AnimationClip::scale(const std::string& path, const std::vector<VectorKey>& keys) {
    return vectorCurves(path, Channel::ScaleX, keys);
}

AnimationClip& AnimationClip::alpha(const std::string& path, std::vector<Keyframe> keys) {
    return curve(path, Channel::Alpha, Curve(std::move(keys)));
}

// Walks down one name at a time: "Cards/Card11" looks for "Cards" among the root's children, then
// "Card11" among that child's. An empty path is the root itself. Among siblings of the same name
// the first is taken, with no return to the others if the rest of the path fails there; a missing
// name gives null.
GameObject* AnimationClip::resolve(GameObject& root, const std::string& path) {
    GameObject* at = &root;
    std::string_view rest = path;
    while (at && !rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        GameObject* found = nullptr;
        for (GameObject* child : at->children())
            if (child->name() == name) {
                found = child;
                break;
            }
        at = found;
    }
    return at;
}

// Paths are looked up again on every call, so objects added, renamed or removed while a clip plays
// are taken into account.
void AnimationClip::sample(GameObject& root, double time) const {
    for (const Track& t : tracks_) {
        GameObject* object = resolve(root, t.path);
        if (!object) continue;
        Transform& transform = object->transform();
        // Starts from the current position, so an axis without a curve keeps its value when the
        // whole vector is set.
        Vector3 position = transform.localPosition();
        if (sampleVector(&t.curves[index(Channel::PositionX)], time, position))
            transform.setLocalPosition(position);
        const auto* rotation = &t.curves[index(Channel::RotationX)];
        if (rotation[0] || rotation[1] || rotation[2]) {
            // Read back only when some axis has no curve: Euler angles do not round-trip.
            Vector3 euler = rotation[0] && rotation[1] && rotation[2]
                                ? Vector3{}
                                : transform.localEulerAngles();
            sampleVector(rotation, time, euler);
            transform.setLocalEulerAngles(euler);
        }
        Vector3 scale = transform.localScale();
        if (sampleVector(&t.curves[index(Channel::ScaleX)], time, scale))
            transform.setLocalScale(scale);
        if (const auto& alpha = t.curves[index(Channel::Alpha)]) {
            auto* group = object->getComponent<ui::CanvasGroup>();
            // The group is added only for a track with an alpha curve, and later samples find and
            // reuse it.
            if (!group) group = &object->addComponent<ui::CanvasGroup>();
            group->alpha = alpha->evaluate(time);
        }
    }
}

}  // namespace platform::anim
