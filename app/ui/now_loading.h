#pragma once
// The loading overlay that overlapping waits raise and lower independently: it shows on the
// first show() and goes on the hide() that balances the last one. While the NowLoading
// object itself is active, the click guard is up.
#include "platform/engine/object.h"
#include "toolkit/utils/ref_countable_scene_object.h"
#include "toolkit/utils/unique_component.h"

namespace Pallix {

class NowLoading : public Corvane::Runtime::Utils::UniqueComponent<NowLoading> {
  public:
    // The overlay object the count controls; set up by the scene (see templates.h).
    platform::Handle<Corvane::Runtime::Utils::RefCountableSceneObject> RefCount;

    void show();
    void hide();  // at a count of 0 it only logs
    void reset();

  protected:
    void initialize() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace Pallix
