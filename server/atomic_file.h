#pragma once
// Replacing a small file whole: a reader sees the old content or the new, never a part.

#include <filesystem>
#include <string_view>

namespace pallix::server {

// Replaces `file` with `text` through a temporary file of its own beside it (a name no other
// writer, in this process or another, uses at once), flushed, then renamed over `file`;
// owner-only. std::runtime_error when it cannot, leaving `file` as it was and no temporary.
void writeFileAtomically(const std::filesystem::path& file, std::string_view text);

}  // namespace pallix::server
