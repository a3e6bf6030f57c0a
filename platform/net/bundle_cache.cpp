/*
 * Keeps bundles as files, in one directory per lower-cased name with the hash as file name. The
 * public calls that look at or change files first drain the background writer; the private
 * variants ending in Now do the work itself, and storeInBackground() queues storeNow() on a copy
 * of the cache. A store writes a temporary file, renames it over the target and then removes the
 * other versions, so a failure before the rename keeps the old one.
 */
#include "platform/net/bundle_cache.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/net/cache_writer.h"

namespace platform::net {
namespace {

constexpr std::string_view kExtension = ".bundle";

// The detour through unsigned char is needed because std::tolower is undefined for negative char
// values.
std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

[[noreturn]] void ioError(const std::string& what, const std::filesystem::path& path) {
    throw std::runtime_error("bundle cache: " + what + " " + path.string() + ": " +
                             std::strerror(errno));
}

void writeAll(int fd, std::span<const std::uint8_t> bytes, const std::filesystem::path& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write() may take fewer bytes than asked, so the loop continues behind what was taken; an
        // interrupted call wrote nothing and is repeated.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ioError("cannot write", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::filesystem::path BundleCache::defaultRoot() {
    return Application::cachePath() / "AssetBundles";
}

BundleCache::BundleCache() : root_(defaultRoot()) {}
BundleCache::BundleCache(std::filesystem::path root) : root_(std::move(root)) {}

// From 1 to 128 letters, digits or underscores. With no dot or slash allowed, a name stays one
// directory directly below the root.
bool BundleCache::isValidName(std::string_view name) {
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

std::optional<std::string> BundleCache::nameFromUrl(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    auto slash = url.rfind('/');
    std::string_view file = slash == std::string_view::npos ? url : url.substr(slash + 1);
    if (auto dot = file.find('.'); dot != std::string_view::npos) file = file.substr(0, dot);
    if (!isValidName(file)) return std::nullopt;
    return lower(file);
}

std::string BundleCache::checkedName(std::string_view name) const {
    if (!isValidName(name))
        throw std::invalid_argument("bundle cache: bad bundle name \"" + std::string(name) + "\"");
    return lower(name);
}

std::filesystem::path BundleCache::pathFor(std::string_view name, const Hash128& hash) const {
    // storeNow() and removeNow() come through here on the background writer too, so drain() must
    // not wait there for the very task that calls it.
    detail::CacheWriter::instance().drain();  // whoever asks is about to look at the file
    return root_ / checkedName(name) / (hash.toString() + std::string(kExtension));
}

// A missing file, something other than a regular file and a short read all give nothing, so the
// caller sees a miss and not partial bytes.
std::optional<SharedBytes> BundleCache::read(std::string_view name, const Hash128& hash) const {
    const auto path = pathFor(name, hash);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<SharedBytes> result;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // One sized read into a block that is not zeroed first: the read fills all of it.
        const auto size = static_cast<std::size_t>(info.st_size);
        std::uint8_t* fill = nullptr;
        auto bytes = SharedBytes::allocate(size, fill);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd, fill + done, size - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;  // an error, or a file cut short under us
            done += static_cast<std::size_t>(n);
        }
        // An empty file passes with 0 == 0 and gives a result without bytes, which differs from a
        // miss.
        if (done == size) result = std::move(bytes);
    }
    ::close(fd);
    return result;
}

void BundleCache::store(std::string_view name, const Hash128& hash,
                        std::span<const std::uint8_t> bytes) {
    detail::CacheWriter::instance().drain();
    storeNow(name, hash, bytes);
}

void BundleCache::storeInBackground(std::string_view name, const Hash128& hash, SharedBytes bytes) {
    auto checked = checkedName(name);  // a bad name fails here, not on the worker
    // The task owns its cache copy, name and hash and holds on to the bytes, so neither this
    // object nor the caller has to outlive it.
    detail::CacheWriter::instance().enqueue(
        [cache = *this, name = std::move(checked), hash, bytes = std::move(bytes)]() mutable {
            // No caller is left to take an exception here, so it ends as a warning.
            try {
                cache.storeNow(name, hash, bytes.span());
            } catch (const std::exception& e) {
                Log::warning(std::string("[BundleCache] ") + e.what());
            }
        });
}

void BundleCache::storeNow(std::string_view name, const Hash128& hash,
                           std::span<const std::uint8_t> bytes) {
    const auto target = pathFor(name, hash);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec)
        throw std::runtime_error("bundle cache: cannot create " + target.parent_path().string());
    // The process id separates processes and the counter separates calls within one, as in
    // "<hash>.bundle.tmp-812-0"; O_EXCL refuses a name that exists after all. The file lies beside
    // its target because rename() works within one file system. Its name does not end in
    // ".bundle", so versionsNow() passes over it.
    static std::atomic<unsigned> counter{0};
    auto temp = target;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) ioError("cannot create", temp);
    try {
        // No fsync: every load checks each byte of a cached copy, and a copy that a power loss
        // left short or zeroed is dropped and fetched again. A flush cost three transfers.
        writeAll(fd, bytes, temp);
    } catch (...) {
        ::close(fd);
        std::filesystem::remove(temp, ec);
        throw;
    }
    // close() can still report a write error that came late, so its result counts before the
    // rename.
    if (::close(fd) != 0) {
        std::filesystem::remove(temp, ec);
        ioError("cannot close", temp);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        // remove() may change errno, which ioError() reports, so the rename's value is put back
        // first.
        int saved = errno;
        std::filesystem::remove(temp, ec);
        errno = saved;
        ioError("cannot rename into", target);
    }
    // Runs after the rename, so the old versions go once the new file is in place.
    for (const auto& other : versionsNow(name))
        if (!(other == hash)) removeNow(name, other);
}

void BundleCache::remove(std::string_view name, const Hash128& hash) {
    detail::CacheWriter::instance().drain();
    removeNow(name, hash);
}

// A file that is missing or cannot be removed is passed over silently, since the error code is not
// looked at.
void BundleCache::removeNow(std::string_view name, const Hash128& hash) {
    std::error_code ec;
    std::filesystem::remove(pathFor(name, hash), ec);
}

std::vector<Hash128> BundleCache::versions(std::string_view name) const {
    detail::CacheWriter::instance().drain();
    return versionsNow(name);
}

// A name without a directory gives an empty list: with an error code passed, the iterator starts
// at its end instead of throwing.
std::vector<Hash128> BundleCache::versionsNow(std::string_view name) const {
    std::vector<Hash128> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / checkedName(name), ec)) {
        const auto file = entry.path().filename().string();
        // 32 hex digits and ".bundle" make 39 characters; a file of another length or ending is no
        // version.
        if (file.size() != 32 + kExtension.size() || !file.ends_with(kExtension)) continue;
        if (auto hash = Hash128::parse(std::string_view(file).substr(0, 32)))
            found.push_back(*hash);
    }
    return found;
}

bool BundleCache::clear() {
    detail::CacheWriter::instance().drain();
    std::error_code ec;
    // A root that does not exist is no error for remove_all, so clearing twice succeeds.
    std::filesystem::remove_all(root_, ec);
    return !ec;
}

bool clearBundleCache() {
    return BundleCache().clear();
}

}  // namespace platform::net
