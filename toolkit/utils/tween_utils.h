#pragma once
// Scale and shake tweens on scene objects with a plain completion callback. Every tween gets
// a small handler object, cloned from the template at TemplatePath, that carries the callback,
// receives the tween's "onComplete" message, runs the callback and destroys itself. A tween
// stopped before its end never calls back; its handler object stays until cleanup() or the
// end of the scene.
//
// TweenUtils is both the class of the static operations and the component on each handler
// object.

#include <functional>
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/tween/args.h"
#include "platform/tween/message.h"
#include "platform/tween/tween_runner.h"
#include "toolkit/behaviour.h"

namespace Corvane::Runtime::Utils {

class TweenUtils : public MyBehaviour, public platform::tween::MessageReceiver {
  public:
    using CompleteHandler = std::function<void()>;
    using GameObject = platform::GameObject;

    static constexpr std::string_view TemplatePath = "Templates/Utils/TweenHandler";
    static constexpr std::string_view Tag = "TweenHandler";

    const CompleteHandler& Handler() const { return handler_; }
    void Handler(CompleteHandler handler) { handler_ = std::move(handler); }

    // To x = width, y = height (z kept), in game time or, if isIgnoreTimescale, unscaled time.
    static void ScaleTo(GameObject& target, float width, float height, float time,
                        CompleteHandler handler, bool isIgnoreTimescale);
    static void ScaleHeight(GameObject& target, float height, float time, CompleteHandler handler);
    // A position shake of amplitude `range` on x and y.
    static void Shake(GameObject& target, float range, float time, CompleteHandler handler);
    static void ShakeVertical(GameObject& target, float vertical, float time,
                              CompleteHandler handler);
    // A rotation shake of `vertical` degrees about the x axis (a nod).
    static void ShakeRotationVertical(GameObject& target, float vertical, float time,
                                      CompleteHandler handler);
    // Destroys every object tagged TweenHandler, then stops all running tweens.
    static void cleanup();

    // Puts the handler template at TemplatePath into the resource store (an object tagged
    // TweenHandler with a TweenUtils component). The operations above do it on first use.
    static void registerTemplate();

    void onMessage(std::string_view name) override;

  private:
    using StartTween = platform::tween::TweenId (*)(GameObject&, const platform::tween::Args&);

    static GameObject& clone(CompleteHandler handler);
    static void startWithHandler(StartTween startTween, GameObject& target,
                                 platform::tween::Args args, CompleteHandler handler);
    void onComplete();

    CompleteHandler handler_;
};

}  // namespace Corvane::Runtime::Utils
