#pragma once
// The game-services sign-in an account is linked to, sent on the wire as its number.

#include <cstdint>

namespace Pallix {

enum class SocialPlatformType : std::int32_t {
    GameCenter = 0,
    PlayGamesServices = 1,  // what this app always sends
};

}  // namespace Pallix
