#pragma once
// A value from 0 to 1 shown by a fill: the fill object's rectangle is stretched over the
// slider's width up to the value (its anchors are rewritten on every change). Dragging or
// tapping along the slider sets the value when it is interactable.

#include "platform/engine/object.h"
#include "platform/rx/subject.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class Slider : public Selectable {
  public:
    float value() const { return value_; }
    // Clamps to [0, 1]; a changed value updates the fill and is published.
    void setValue(float value);
    rx::Observable<float> onValueChanged() const { return changed_.asObservable(); }

    // The rectangle that shows the filled part; usually a child stretched over the slider.
    void setFillRect(RectTransform* fill);
    RectTransform* fillRect() const { return fill_.get(); }

  protected:
    void awake() override { updateFill(); }
    void onDestroy() override { changed_.onCompleted(); }

  private:
    void updateFill();

    float value_ = 0;
    Handle<RectTransform> fill_;
    rx::Subject<float> changed_;
};

}  // namespace platform::ui
