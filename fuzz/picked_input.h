#pragma once
// Most targets read an input as one byte that picks what is done (a call, a request's options)
// and the bytes after it, which it is done with.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzz {

struct PickedInput {
    std::uint8_t pick = 0;
    std::string_view rest;
};

// Nothing for an empty input: it has no byte to pick with.
inline std::optional<PickedInput> pickedInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return std::nullopt;
    return PickedInput{data[0],
                       std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)};
}

}  // namespace fuzz
