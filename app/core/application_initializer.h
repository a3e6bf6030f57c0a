#pragma once
// The first app component of the first scene: fixes the frame rate and switches the log on
// in debug builds only (a run's $PALLIX_LOG may say otherwise).

#include "toolkit/behaviour.h"

namespace Pallix {

class ApplicationInitializer : public Corvane::Runtime::MyBehaviour {
  public:
    int FPS = 60;

  protected:
    void awake() override;
};

}  // namespace Pallix
