#pragma once
// Fits its own layout rectangle into the display's safe area, once, when it starts.
#include "platform/engine/math.h"
#include "toolkit/behaviour.h"

namespace Pallix {

class SafeAreaFitter : public Corvane::Runtime::MyBehaviour {
  public:
    void applySafeArea();
    platform::Vector2 getResolution() const;  // pixels
    platform::Rect getSafeArea() const;       // pixels, origin bottom-left

  protected:
    void start() override { applySafeArea(); }
};

}  // namespace Pallix
