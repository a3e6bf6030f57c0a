#pragma once
// Put on a view that fills the screen (the wallpaper viewer): while it is active the coin
// board is out of sight, and it comes back when the view closes or goes with its scene.

#include "platform/engine/component.h"

namespace Pallix {

class StatusBoardCover : public platform::Component {
  protected:
    void onEnable() override { cover(true); }
    void onDisable() override { cover(false); }
    void onDestroy() override { cover(false); }

  private:
    void cover(bool covered);

    bool covering_ = false;
};

}  // namespace Pallix
