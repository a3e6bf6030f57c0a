#pragma once
// A clickable widget: a tap (down and up on it) or a test calls click(); subscribers of
// onClick() hear every click made while the button is interactable and active.

#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class Button : public Selectable {
  public:
    rx::Observable<rx::Unit> onClick() const { return clicked_.asObservable(); }
    // Returns whether the click was taken.
    bool click();

  protected:
    void onDestroy() override { clicked_.onCompleted(); }

  private:
    rx::Subject<rx::Unit> clicked_;
};

}  // namespace platform::ui
