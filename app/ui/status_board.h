#pragma once
// The coin status board: the player's coins against the cap, and the countdown to the next
// coin. It keeps no state; from its start until it is destroyed it formats two reactive
// values of gv into its two text widgets.

#include <string>

#include "platform/engine/object.h"
#include "platform/ui/text.h"
#include "toolkit/utils/unique_component.h"

namespace Pallix {

class StatusBoard : public Corvane::Runtime::Utils::UniqueComponent<StatusBoard> {
  public:
    // Set in the screen layout.
    platform::Handle<platform::ui::Text> coinText;
    platform::Handle<platform::ui::Text> recoveryTimeText;

    // "05 / 30"; more digits print in full.
    static std::string CoinLabel(int coin, int maxCoin);
    // "04 : 58" for the time left until the next coin, `elapsedSeconds` after the server's
    // last coin update; "-- : --" when the coins are full or nothing comes back (an interval
    // of zero or less).
    static std::string RecoveryLabel(int elapsedSeconds, int recoveryInterval, int coin,
                                     int maxCoin);

  protected:
    // Binds to gv, which must exist by then.
    void start() override;
};

}  // namespace Pallix
