/*
 * Turns a parameter table into a typed request and hands it to the tween runner of the object's
 * engine. The three starting functions differ only in the kind they pass on: start() has parse()
 * check the whole table, then gives the runner the result. The remaining functions forward to a
 * runner, found through the object where there is one and through the current engine otherwise.
 */
#include "platform/tween/tween.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"

namespace platform::tween {

namespace {

// Does not return, so a caller may use the value it checked on the very next line.
[[noreturn]] void reject(std::string_view key, std::string_view what) {
    throw std::invalid_argument("tween parameter \"" + std::string(key) + "\" " +
                                std::string(what));
}

// Gives the value only if it is held as a number. NaN must not get through: as a time it would
// make the runner's end comparison false in every frame, and the tween would never finish.
double number(std::string_view key, const ArgValue& value) {
    const double* n = std::get_if<double>(&value.storage());
    if (!n) reject(key, "must be a number");
    if (!std::isfinite(*n)) reject(key, "must be finite");
    return *n;
}

double duration(std::string_view key, const ArgValue& value) {
    const double d = number(key, value);
    // Zero is accepted: such a tween completes in its first active step.
    if (d < 0) reject(key, "must not be negative");
    return d;
}

TweenRunner& runner(Engine& engine) {
    return engine.service<TweenRunner>();
}

// Parsing comes first, so a bad table throws before the runner is asked for anything.
TweenId start(TweenKind kind, GameObject& target, const Args& args) {
    TweenRequest request = parse(kind, args);
    return runner(target.engine()).start(target, std::move(request));
}

}  // namespace

// Begins with the request's defaults and overwrites one field per key, so keys left out keep their
// default. Keys must match exactly, in lower case, and the first bad entry ends the parse with an
// exception.
TweenRequest parse(TweenKind kind, const Args& args) {
    TweenRequest request;
    request.kind = kind;
    for (const auto& [key, value] : args) {
        if (key == "x") {
            request.x = static_cast<float>(number(key, value));
        } else if (key == "y") {
            request.y = static_cast<float>(number(key, value));
        } else if (key == "z") {
            request.z = static_cast<float>(number(key, value));
        } else if (key == "time") {
            request.time = duration(key, value);
        } else if (key == "delay") {
            request.delay = duration(key, value);
        } else if (key == "easetype") {
            const auto* name = std::get_if<std::string>(&value.storage());
            if (!name) reject(key, "must be a text");
            const auto curve = easeNamed(*name);
            if (!curve) reject(key, "names no easing curve");
            request.ease = *curve;
        } else if (key == "ignoretimescale") {
            const bool* flag = std::get_if<bool>(&value.storage());
            if (!flag) reject(key, "must be a flag");
            request.ignoreTimeScale = *flag;
        } else if (key == "oncomplete") {
            const std::string* name = std::get_if<std::string>(&value.storage());
            if (!name) reject(key, "must be a text");
            request.onComplete = *name;
        } else if (key == "oncompletetarget") {
            const Handle<GameObject>* object = std::get_if<Handle<GameObject>>(&value.storage());
            if (!object) reject(key, "must be a scene object");
            // An explicitly empty target is an error, whereas leaving the key out means the
            // tweened object.
            if (!*object) reject(key, "names no scene object");
            request.onCompleteTarget = *object;
        } else {
            reject(key, "is not a tween parameter");
        }
    }
    return request;
}

TweenId scaleTo(GameObject& target, const Args& args) {
    return start(TweenKind::Scale, target, args);
}

TweenId shakePosition(GameObject& target, const Args& args) {
    return start(TweenKind::ShakePosition, target, args);
}

TweenId shakeRotation(GameObject& target, const Args& args) {
    return start(TweenKind::ShakeRotation, target, args);
}

void stop(GameObject& target) {
    runner(target.engine()).stop(target);
}

void stopAll() {
    runner(Engine::current()).stopAll();
}

// Each runner counts its ids from 1, so an id means something only on the engine that issued it.
bool isRunning(TweenId id) {
    return runner(Engine::current()).running(id);
}

std::size_t count() {
    return runner(Engine::current()).count();
}

std::size_t count(const GameObject& target) {
    return runner(target.engine()).count(target);
}

}  // namespace platform::tween
