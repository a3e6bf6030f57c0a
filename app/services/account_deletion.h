#pragma once
// The player's erasure of the account: the server erases every row of the player, then this
// install forgets the player (preferences, bundle cache, the signed-in state), so that the
// next start is a new player's. Nothing is forgotten when the call fails.

#include "platform/rx/rx.h"

namespace Pallix::AccountDeletion {

// One signal once the server has erased the account and the install has forgotten it, then
// completion; the call's error otherwise. Completes without a value when the request pipeline
// showed a notice of its own (maintenance, an ended session) and sent the player to the menu.
platform::rx::Observable<platform::rx::Unit> deleteAccount();

// What the install forgets; for the call above, and for tests.
void forgetThisPlayer();

}  // namespace Pallix::AccountDeletion
