#pragma once
// Small components that decide how long their scene object lives, and the inert ones the
// scene data uses.

#include <string>

#include "platform/engine/component.h"
#include "toolkit/behaviour.h"

namespace Corvane::Runtime {

// Destroys its own object at start.
class DestroyOnStart : public MyBehaviour {
  protected:
    void start() override { suicide(); }
};

// Keeps its own object across scene loads.
class DontDestroyOnLoad : public MyBehaviour {
  protected:
    void awake() override { invincible(); }
};

// A settings record of the resource store; nothing reads it.
struct RecordObject {
    std::string Id;
    bool Disable = false;
};

}  // namespace Corvane::Runtime

namespace Corvane::Runtime::Utils {

// A note left in the scene data; no behaviour.
class ObjectComment : public platform::Component {};

}  // namespace Corvane::Runtime::Utils
