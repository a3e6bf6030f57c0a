#pragma once
// Turns its object to face a target every frame (the main camera unless set), optionally
// about the vertical axis only.

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "toolkit/behaviour.h"

namespace Corvane::Runtime::Utils {

class Billboard : public MyBehaviour {
  public:
    platform::Handle<platform::GameObject> Target;  // whose transform to face; may be empty
    bool EnableVerticalRoration = true;

  protected:
    void start() override;
    void update() override;
};

}  // namespace Corvane::Runtime::Utils
