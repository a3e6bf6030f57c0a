#pragma once
// How the toolkit's log lines print values: flags as "True"/"False", numbers in their
// shortest round-trip form ("0.5", "2").

#include <charconv>
#include <string>

namespace Corvane::Runtime {

inline const char* boolText(bool flag) {
    return flag ? "True" : "False";
}

inline std::string numberText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace Corvane::Runtime
