#pragma once
// The bundle catalogue that "/Launch" lists. The content tool writes it as "catalogue.json"
// in the data directory:
//   {"AssetBundle": [{"Id": 1, "Name": "<32 upper-case hex>", "Hash": "<32 hex>",
//                     "CRC": <uint32>, "Type": <0 banner, 1 theme, ...>,
//                     "CreationDate": "...", "UpdateDate": "..."}, ...]}
// "Id", "CreationDate" and "UpdateDate" may be left out (position, and the server's start).
// Without the file the catalogue is empty, which the app accepts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/json/value.h"

namespace pallix::server {

class Catalogue {
  public:
    Catalogue() = default;
    // std::runtime_error naming the entry for a malformed catalogue.
    static Catalogue fromJson(std::string_view text, std::int64_t now);
    static Catalogue load(const std::filesystem::path& dataDir, std::int64_t now);

    // The launch answer's "Result".
    const platform::json::Object& result() const { return result_; }
    // True when `name` is listed with `hash` (letters in either case).
    bool isCurrent(std::string_view name, std::string_view hash) const;

  private:
    platform::json::Object result_{{"AssetBundle", platform::json::Array{}}};
};

}  // namespace pallix::server
