/*
 * Turns gv's coin count and elapsed seconds into the board's texts. start subscribes to both
 * values and ties the subscriptions to the board's life; the static label functions do the
 * formatting and touch no state, so they can be called without a board. The coin text follows the
 * coin count, while the countdown and full mark are refreshed only when the elapsed seconds are
 * published.
 */
#include "app/ui/status_board.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "app/state/gv.h"

namespace Pallix {

namespace {

// At least two digits, a minus sign before them when negative ("-05").
std::string twoDigits(std::int64_t n) {
    // Taking 64 bits lets even the lowest int be negated without overflow.
    const std::string digits = std::to_string(n < 0 ? -n : n);
    return (n < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

void show(const platform::Handle<platform::ui::Text>& widget, std::string text) {
    if (widget) widget->text = std::move(text);
}

}  // namespace

std::string StatusBoard::CoinLabel(int coin, int maxCoin) {
    return twoDigits(coin) + " / " + twoDigits(maxCoin);
}

std::string StatusBoard::RecoveryLabel(int elapsedSeconds, int recoveryInterval, int coin,
                                       int maxCoin) {
    // Returning here for an interval of zero also keeps the remainder below from dividing by zero.
    if (coin >= maxCoin || recoveryInterval <= 0) return "-- : --";
    // The remainder takes the sign of the elapsed time, so a clock behind the coin date
    // shows more than one interval to go.
    const std::int64_t interval = recoveryInterval;
    // With an interval of 300, 1 second elapsed leaves 298 (04 : 58), 299 leave 0, and -5 leave
    // 304 (05 : 04).
    const std::int64_t remaining = interval - elapsedSeconds % interval - 1;
    return twoDigits(remaining / 60) + " : " + twoDigits(remaining % 60);
}

void StatusBoard::start() {
    const platform::Handle<gv> state = gv::Instance;
    if (!state) throw std::logic_error("StatusBoard '" + Name() + "' found no gv to show");

    state->Coin()
        .subscribe([this, state](const int& coin) {
            if (state) show(coinText, CoinLabel(coin, state->MaxCoin()));
        })
        .addTo(*this);
    state->ElapsedSecondsFromCoinLastUpdate()
        .subscribe([this, state](const int& elapsed) {
            if (!state) return;
            const int coin = state->Coin().value();
            show(recoveryTimeText,
                 RecoveryLabel(elapsed, state->CoinRecoveryInterval(), coin, state->MaxCoin()));
            const bool full = IsFull(coin, state->MaxCoin());
            if (countdown) countdown->setActive(!full);
            if (fullMark) fullMark->setActive(full);
        })
        .addTo(*this);
}

}  // namespace Pallix
