#pragma once
// The console's page, its script, style sheet and icon, built into the executable from
// server/console/pages (cmake/embed_files.cmake).

#include <string_view>
#include <vector>

namespace pallix::server {

struct ConsolePage {
    std::string_view name;  // "index.html", "console.js", ...
    std::string_view content;
};

const std::vector<ConsolePage>& consolePages();

}  // namespace pallix::server
