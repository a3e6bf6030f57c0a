#pragma once
// What an operator of the server sets for the console.

#include <cstdint>

namespace pallix::server {

struct ConsoleSettings {
    std::int64_t sessionSeconds = 3600;  // an operator signs in again after an hour
};

}  // namespace pallix::server
