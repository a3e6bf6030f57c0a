#pragma once
// A clickable widget: the hit test (or a test) calls click(); subscribers of onClick() hear
// every click made while the button is interactable and active.

#include "platform/engine/component.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"

namespace platform::ui {

class Button : public Component {
  public:
    bool interactable = true;

    rx::Observable<rx::Unit> onClick() const { return clicked_.asObservable(); }
    // Returns whether the click was taken.
    bool click();

  protected:
    void onDestroy() override { clicked_.onCompleted(); }

  private:
    rx::Subject<rx::Unit> clicked_;
};

}  // namespace platform::ui
