#pragma once
// The log lines are part of what runs under the fuzzer: keep them on, but write them nowhere.

#include <string_view>

#include "platform/engine/log.h"

namespace fuzz {

inline void quietLog() {
    platform::Log::setEnabled(true);
    platform::Log::setSink([](platform::LogLevel, std::string_view) {});
}

}  // namespace fuzz
