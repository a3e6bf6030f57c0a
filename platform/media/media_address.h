#pragma once
// Where a movie address points. The player reads local files only: an absolute path, a
// file:// URL, or a path relative to the streaming-assets directory. Any other scheme
// (http:, rtmp:, concat:, ...) is refused rather than handed to the decoder.

#include <filesystem>
#include <string_view>

namespace platform::media {

// The local file `address` names. Throws MediaError for an empty address, another scheme,
// a file:// URL with a remote host or a broken %-escape.
std::filesystem::path resolveMediaAddress(std::string_view address);

}  // namespace platform::media
