/*
 * Starts scale and shake tweens and delivers their completion to a plain callback. A request
 * passes through startWithHandler(), which checks the arguments, clones a handler object holding
 * the callback and names that object as the receiver of the completion message. When the message
 * arrives, onMessage() leads to onComplete(), which runs the callback and removes the object.
 * Handler objects whose tween never completes are found by their tag in cleanup().
 */
#include "toolkit/utils/tween_utils.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/tween/tween.h"
#include "toolkit/extensions/scene_object_extensions.h"
#include "toolkit/utils/template_factory.h"

namespace Corvane::Runtime::Utils {

namespace tween = platform::tween;
using platform::GameObject;

namespace {

// Sent as the "oncomplete" argument and compared in onMessage(); both sides must use the same text
// or the callback never runs.
constexpr const char* kMessage = "onComplete";

// Walks the whole subtree, below tagged objects too, and leaves out objects already waiting to be
// destroyed.
void collectTagged(GameObject& object, std::vector<platform::Handle<GameObject>>& out) {
    if (object.compareTag(TweenUtils::Tag) && !object.destroyPending()) out.emplace_back(object);
    for (GameObject* child : object.children())
        collectTagged(*child, out);
}

}  // namespace

void TweenUtils::registerTemplate() {
    platform::Resources::registerTemplate(
        std::string(TemplatePath), platform::Template("TweenHandler", [](GameObject& object) {
            // The tag is what cleanup() searches for; an object without it would be left behind.
            object.setTag(std::string(Tag));
            object.addComponent<TweenUtils>();
        }));
}

GameObject& TweenUtils::clone(CompleteHandler handler) {
    // The handler template is the toolkit's own: bring it along if the app has not.
    if (!platform::Resources::loadTemplate(TemplatePath)) registerTemplate();
    GameObject& made = TemplateFactory::clone(TemplatePath, std::nullopt, nullptr, true, true);
    TweenUtils* utils = made.getComponent<TweenUtils>();
    if (!utils) {
        // Removed at once rather than at a later tick, so the failed call leaves no object in the
        // scene.
        made.engine().destroyImmediate(made);
        throw std::logic_error("the template at " + std::string(TemplatePath) +
                               " has no TweenUtils component");
    }
    utils->Handler(std::move(handler));
    return made;
}

void TweenUtils::startWithHandler(StartTween startTween, GameObject& target, tween::Args args,
                                  CompleteHandler handler) {
    // Checked before the handler object exists, so a refused request leaves nothing behind.
    // The target stands in for the handler object until then, keeping the key's place.
    (void)tween::parse(tween::TweenKind::Scale, args);
    args.set("oncompletetarget", &clone(std::move(handler)));
    startTween(target, args);
}

void TweenUtils::ScaleTo(GameObject& target, float width, float height, float time,
                         CompleteHandler handler, bool isIgnoreTimescale) {
    startWithHandler(tween::scaleTo, target,
                     {{"x", width},
                      {"y", height},
                      {"time", time},
                      {"oncomplete", kMessage},
                      {"oncompletetarget", &target},
                      {"ignoretimescale", isIgnoreTimescale}},
                     std::move(handler));
}

// Gives no x, so the width is not part of the request; ScaleTo() sets both.
void TweenUtils::ScaleHeight(GameObject& target, float height, float time,
                             CompleteHandler handler) {
    startWithHandler(
        tween::scaleTo, target,
        {{"y", height}, {"time", time}, {"oncomplete", kMessage}, {"oncompletetarget", &target}},
        std::move(handler));
}

void TweenUtils::Shake(GameObject& target, float range, float time, CompleteHandler handler) {
    startWithHandler(tween::shakePosition, target,
                     {{"x", range},
                      {"y", range},
                      {"time", time},
                      {"oncomplete", kMessage},
                      {"oncompletetarget", &target}},
                     std::move(handler));
}

void TweenUtils::ShakeVertical(GameObject& target, float vertical, float time,
                               CompleteHandler handler) {
    startWithHandler(
        tween::shakePosition, target,
        {{"y", vertical}, {"time", time}, {"oncomplete", kMessage}, {"oncompletetarget", &target}},
        std::move(handler));
}

void TweenUtils::ShakeRotationVertical(GameObject& target, float vertical, float time,
                                       CompleteHandler handler) {
    startWithHandler(
        tween::shakeRotation, target,
        {{"x", vertical}, {"time", time}, {"oncomplete", kMessage}, {"oncompletetarget", &target}},
        std::move(handler));
}

void TweenUtils::cleanup() {
    platform::Engine& engine = platform::Engine::current();
    // Objects are collected first and destroyed afterwards, so the walk never runs over lists that
    // destruction is changing.
    std::vector<platform::Handle<GameObject>> tagged;
    for (GameObject* root : engine.rootObjects())
        collectTagged(*root, tagged);
    // Handles are tested one by one because destroying a tagged parent may already have taken a
    // tagged child with it.
    for (auto& object : tagged)
        if (object) engine.destroy(*object);
    // This reaches every running tween, including those started without TweenUtils.
    tween::stopAll();
}

// Messages with other names are ignored.
void TweenUtils::onMessage(std::string_view name) {
    if (name == kMessage) onComplete();
}

void TweenUtils::onComplete() {
    // Copied: the handler may replace this component's handler while it runs.
    CompleteHandler handler = handler_;
    // The handler object must go whether or not the callback throws, so both paths remove it. The
    // exception is passed on to whoever delivered the message. An empty handler is skipped, and
    // the object still removes itself.
    try {
        if (handler) handler();
    } catch (...) {
        Extensions::SceneObjectExtensions::Suicide(gameObject());
        throw;
    }
    Extensions::SceneObjectExtensions::Suicide(gameObject());
}

}  // namespace Corvane::Runtime::Utils
