/*
 * Switches the coin board off and on, once per change, though disabling and destroying both
 * uncover.
 */
#include "app/ui/status_board_cover.h"

#include "app/ui/status_board.h"

namespace Pallix {

void StatusBoardCover::cover(bool covered) {
    if (covered == covering_) return;
    covering_ = covered;
    if (StatusBoard* board = StatusBoard::Instance.get()) board->gameObject().setActive(!covered);
}

}  // namespace Pallix
