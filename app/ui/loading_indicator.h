#pragma once
// The spinner of the loading overlay: a ring of dots whose brightest, largest dot runs round
// once a second, a comet's tail fading behind it. It moves on the engine's frames while it is up
// and stands still while hidden, picking up where it stopped.
#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/image.h"
#include "toolkit/behaviour.h"

namespace Pallix {

class LoadingIndicator : public Corvane::Runtime::MyBehaviour {
  public:
    static constexpr double TurnSeconds = 1.0;
    static constexpr float DimAlpha = 0.22f;  // the dots away from the tail

    // The ring's dots in clockwise order, set up by the scene (see templates.h).
    std::vector<platform::Handle<platform::ui::Image>> Dots;

    // Where the head is, in turns since the indicator first moved (0 <= phase < 1).
    double phase() const { return phase_; }

  protected:
    void start() override { paint(); }
    void update() override;

  private:
    void paint();
    double phase_ = 0;
};

}  // namespace Pallix
