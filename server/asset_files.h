#pragma once
// Serving one bundle file: the whole file, or the one byte range asked for (byte_range.h),
// streamed from the file rather than read into memory.

#include <filesystem>
#include <string_view>

#include <httplib.h>

namespace pallix::server {

// Sets `res` to the file (404 when it cannot be opened) or the part `rangeField` asks for.
// False when the file was not found.
bool serveAssetFile(const std::filesystem::path& file, std::string_view rangeField,
                    httplib::Response& res);

}  // namespace pallix::server
