#pragma once
// The local bundle cache: one file per bundle name and 128-bit version hash,
//   <root>/<name>/<hash>.bundle
// under the user's cache directory (Application::cachePath()/AssetBundles) unless a root is
// given. Names are [A-Za-z0-9_]+, kept lower-case; a name or hash of any other form never
// reaches a path (std::invalid_argument). Files are written under a temporary name and
// renamed into place, so a reader sees a whole bundle or none. A store may be handed to the
// background writer; every other call first waits for the writes queued before it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/hash128.h"
#include "platform/net/shared_bytes.h"

namespace platform::net {

class BundleCache {
  public:
    static std::filesystem::path defaultRoot();
    // On defaultRoot() as it is now.
    BundleCache();
    explicit BundleCache(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    static bool isValidName(std::string_view name);
    // The cache name of a download address: its last path segment without query, fragment and
    // extension, lower-cased; nothing when that is no valid name.
    static std::optional<std::string> nameFromUrl(std::string_view url);

    // Where the file is, once the writes queued before are done.
    std::filesystem::path pathFor(std::string_view name, const Hash128& hash) const;
    std::optional<SharedBytes> read(std::string_view name, const Hash128& hash) const;
    // Stores the bytes, then removes every other version of the name. Throws
    // std::runtime_error when the file cannot be written; nothing half-written stays.
    void store(std::string_view name, const Hash128& hash, std::span<const std::uint8_t> bytes);
    // The same on the background writer, holding the bytes until written; a failure is
    // logged, and the bundle is only fetched again next time.
    void storeInBackground(std::string_view name, const Hash128& hash, SharedBytes bytes);
    void remove(std::string_view name, const Hash128& hash);
    std::vector<Hash128> versions(std::string_view name) const;
    // Removes every cached bundle; false when something could not be removed.
    bool clear();

  private:
    std::string checkedName(std::string_view name) const;
    void storeNow(std::string_view name, const Hash128& hash, std::span<const std::uint8_t> bytes);
    void removeNow(std::string_view name, const Hash128& hash);
    std::vector<Hash128> versionsNow(std::string_view name) const;

    std::filesystem::path root_;
};

// The engine's cache clear: empties the user's bundle cache; false when something stayed.
bool clearBundleCache();

}  // namespace platform::net
