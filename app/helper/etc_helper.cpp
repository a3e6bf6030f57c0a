/*
 * Wraps callback dialogs and a frame-stepped slider routine as streams whose work starts at
 * subscription. Both dialog functions go through dialogStream and differ only in the button flag
 * and in how the answer is mapped. The overloads without a source stream feed one unit value into
 * the overloads that take one. The slider stream steps playSliderAnimation and shares a
 * cancellation flag with it, which is how disposal reaches the routine.
 */
#include "app/helper/etc_helper.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/rx/routine_stepper.h"

namespace Pallix::Helper {

namespace rx = platform::rx;

namespace {

// Shows the dialog of the scene and emits answer(selected) when the user has closed it. The
// dialog keeps its handler after the call, so the handler holds the observer only until the
// subscription ends.
template <class T, class Answer>
rx::Observable<T> dialogStream(std::string caption, std::string message, bool yesno,
                               Answer answer) {
    return rx::create<T>([caption = std::move(caption), message = std::move(message), yesno,
                          answer](rx::ObserverPtr<T> observer) {
        // Looked up at subscription, so a stream built earlier uses the dialog present at that
        // moment.
        MessageBox* box = MessageBox::Instance.get();
        if (!box) throw std::logic_error("MessageBox: no dialog in the scene");
        // One cell shared by the handler and the disposal: whichever runs first empties it, and
        // the other then finds null.
        auto pending = std::make_shared<rx::ObserverPtr<T>>(observer);
        box->show(
            caption, message,
            [pending, answer](MessageBox::Selected selected) {
                // Emptying the cell before emitting means a second call, or a disposal during
                // onNext, finds nothing to do; the local keeps the observer alive through
                // onCompleted.
                if (auto o = std::exchange(*pending, nullptr)) {
                    o->onNext(answer(selected));
                    o->onCompleted();
                }
            },
            yesno);
        // Weakly: the observer is the subscription that holds this.
        return rx::Disposable::create([weak = std::weak_ptr(pending)] {
            if (auto p = weak.lock()) *p = nullptr;
        });
    });
}

}  // namespace

rx::Observable<rx::Unit> EtcHelper::ConfirmAsObservable(MessageBox*, std::string caption,
                                                        std::string message) {
    return dialogStream<Unit>(std::move(caption), std::move(message), false,
                              [](MessageBox::Selected) { return Unit{}; });
}

rx::Observable<MessageBox::Selected> EtcHelper::YesNoAsObservable(MessageBox*, std::string caption,
                                                                  std::string message) {
    return dialogStream<MessageBox::Selected>(std::move(caption), std::move(message), true,
                                              [](MessageBox::Selected s) { return s; });
}

rx::Observable<rx::Unit> EtcHelper::ScaleToAsObservable(platform::GameObject& source, float width,
                                                        float height, float time) {
    return ScaleToAsObservable(rx::just(Unit{}), source, width, height, time);
}

rx::Observable<rx::Unit> EtcHelper::PlayAnimationAsObservable(Animation& animation,
                                                              std::string name) {
    return PlayAnimationAsObservable(rx::just(Unit{}), animation, std::move(name));
}

rx::Observable<rx::Unit> EtcHelper::PlaySliderAnimationAsObservable(platform::ui::Slider& source,
                                                                    float before, float after,
                                                                    float frame) {
    // The negated comparison also rejects NaN, and an infinite count would keep the routine's loop
    // from ending. This throws to the caller, not into the stream.
    if (!(frame > 0) || !std::isfinite(frame))
        throw std::invalid_argument("PlaySliderAnimationAsObservable: frame must be positive");
    return rx::create<Unit>([slider = platform::Handle<platform::ui::Slider>(source), before, after,
                             frame](rx::ObserverPtr<Unit> observer) {
        // Made per subscription, so disposing one run leaves others going; copies share the flag.
        CancellationToken ct;
        auto stepper = std::make_shared<platform::rx::RoutineStepper>(
            playSliderAnimation(observer, ct, slider, before, after, frame));
        stepper->start();
        // The routine sees the request at its next step and ends there.
        return rx::Disposable::create([ct] { ct.cancel(); });
    });
}

platform::Routine EtcHelper::playSliderAnimation(rx::ObserverPtr<Unit> observer,
                                                 CancellationToken ct,
                                                 platform::Handle<platform::ui::Slider> slider,
                                                 float before, float after, float frame) {
    // A throw here lands in the catch below and becomes onError.
    auto set = [&](float value) {
        if (!slider)
            throw std::logic_error("PlaySliderAnimationAsObservable: the slider was destroyed");
        slider->setValue(value);
    };
    try {
        // With before 0, after 1 and frame 4 this writes 0, 0.25, 0.5, 0.75 and 1, a frame apart.
        for (float i = 0; i <= frame; i += 1) {
            if (ct.isCancellationRequested()) co_return;
            set(before + i * (after - before) / frame);
            co_await platform::wait::nextFrame();
        }
        // A fractional frame stops short: 2.5 from 0 to 1 ends the loop at 0.8, and the write
        // below reaches 1.
        if (ct.isCancellationRequested()) co_return;
        set(after);
    } catch (...) {
        observer->onError(std::current_exception());
        co_return;
    }
    // Outside the try, so an exception from the observer itself is not sent back to it as onError.
    observer->onNext(Unit{});
    observer->onCompleted();
}

}  // namespace Pallix::Helper
