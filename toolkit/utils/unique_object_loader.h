#pragma once
// Loaders that make sure one object of each template exists: UniqueObjectLoader leaves them
// be; UniqueRelationObjectLoader destroys them together with its own object.

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "toolkit/behaviour.h"

namespace Corvane::Runtime::Utils {

class UniqueObjectLoader : public MyBehaviour {
  public:
    UniqueObjectLoader() = default;
    explicit UniqueObjectLoader(std::vector<const platform::Template*> objects)
        : Objects(std::move(objects)) {}
    std::vector<const platform::Template*> Objects;

  protected:
    void awake() override;
};

class UniqueRelationObjectLoader : public MyBehaviour {
  public:
    UniqueRelationObjectLoader() = default;
    explicit UniqueRelationObjectLoader(std::vector<const platform::Template*> templates)
        : templates(std::move(templates)) {}
    std::vector<const platform::Template*> templates;
    const std::vector<platform::Handle<platform::GameObject>>& Objects() const { return objects_; }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    std::vector<platform::Handle<platform::GameObject>> objects_;
    platform::GameObject::ListenerId listener_ = 0;
};

}  // namespace Corvane::Runtime::Utils
