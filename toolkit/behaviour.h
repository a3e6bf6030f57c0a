#pragma once
// The toolkit's component bases. MyBehaviour adds logged naming, activation and destruction
// of the component's own scene object.

#include <string>

#include "platform/engine/component.h"

namespace Corvane::Runtime {

class Behaviour : public platform::Component {};

class MyBehaviour : public Behaviour {
  public:
    const std::string& Name() const;
    void Name(std::string name);  // logged, then renames the scene object

    void activate(bool flag);
    void deactivate() { activate(false); }
    void invincible();
    void suicide();
    void suicide(float delay);
    void destroyAllChilds();
};

}  // namespace Corvane::Runtime
