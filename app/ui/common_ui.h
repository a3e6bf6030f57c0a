#pragma once
// The click guard: a full-screen veil shared by the dialog, the loading overlay and the card
// draw. One on/off switch, not counted: whoever disables it last wins.
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/rx/composite_disposable.h"
#include "toolkit/utils/unique_component.h"

namespace Pallix {

class CommonUI : public Corvane::Runtime::Utils::UniqueComponent<CommonUI> {
  public:
    // The object with the full-screen image; set up by the scene (see templates.h).
    platform::Handle<platform::GameObject> ClickGuard;

    // Black at alpha/255 opacity (alpha clamped to 0..255); alpha 0 still blocks taps.
    void enableClickGuard(int alpha);
    void disableClickGuard();

    // Connection events of the rewarded-video SDK: logged only.
    void OnConnectSuccess();
    void OnConnectFailure();

  protected:
    void initialize() override;
    // Registers the two handlers with the ad SDK's connection events; onDestroy removes them.
    void start() override;
    void onDestroy() override;

  private:
    platform::rx::CompositeDisposable connectEvents_;
};

}  // namespace Pallix
