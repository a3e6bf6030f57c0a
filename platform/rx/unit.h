#pragma once
// Unit: the value of a stream whose values carry no data, only "it happened".

namespace platform::rx {

struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace platform::rx
