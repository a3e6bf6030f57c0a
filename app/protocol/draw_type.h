#pragma once
// The kinds of card draw, sent on the wire as their number.

#include <cstdint>

namespace Pallix {

enum class DrawType : std::int32_t {
    One = 0,
    Ten = 1,      // the paid ten-card draw
    FreeTen = 2,  // the ten cards a watched video grants
};

}  // namespace Pallix
