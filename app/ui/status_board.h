#pragma once
// The coin status board: the player's coins against the cap, and the countdown to the next
// coin. It keeps no state; from its start until it is destroyed it formats two reactive
// values of gv into its two text widgets. With full coins the countdown gives way to the
// full mark.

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
    // Optional: what shows while coins come back (the countdown with its caption), and what
    // shows instead once they are full.
    platform::Handle<platform::GameObject> countdown;
    platform::Handle<platform::GameObject> fullMark;

    static constexpr const char* CoinCaption = "コイン";
    static constexpr const char* CountdownCaption = "次のコインまで";
    static constexpr const char* FullCaption = "満タン";

    // "05 / 30"; more digits print in full.
    static std::string CoinLabel(int coin, int maxCoin);
    // "04 : 58" for the time left until the next coin, `elapsedSeconds` after the server's
    // last coin update; "-- : --" when the coins are full or nothing comes back (an interval
    // of zero or less).
    static std::string RecoveryLabel(int elapsedSeconds, int recoveryInterval, int coin,
                                     int maxCoin);
    static bool IsFull(int coin, int maxCoin) { return coin >= maxCoin; }

  protected:
    // Binds to gv, which must exist by then.
    void start() override;
};

}  // namespace Pallix
