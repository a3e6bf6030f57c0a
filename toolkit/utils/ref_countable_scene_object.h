#pragma once
// Reference-counted show/hide of a scene object: the first show activates it, the hide that
// brings the count back to zero resets (deactivates) it. reset() must run before the first
// show or hide; until then there is no counter and both are a std::logic_error.

#include <optional>

#include "toolkit/behaviour.h"
#include "toolkit/utils/ref_countable_object.h"

namespace Corvane::Runtime::Utils {

class RefCountableSceneObject : public MyBehaviour {
  public:
    const std::optional<RefCountableObject>& RefCount() const { return refCount_; }

    void reset();
    void show();
    void hide();

  private:
    std::optional<RefCountableObject> refCount_;
};

}  // namespace Corvane::Runtime::Utils
