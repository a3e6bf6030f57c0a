#include "platform/net/bundle_cache.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "platform/engine/application.h"

namespace platform::net {
namespace {

constexpr std::string_view kExtension = ".bundle";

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
    return root_ / checkedName(name) / (hash.toString() + std::string(kExtension));
}

std::optional<std::vector<std::uint8_t>> BundleCache::read(std::string_view name,
                                                           const Hash128& hash) const {
    std::ifstream in(pathFor(name, hash), std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One sized read: a byte-by-byte stream copy was most of a warm-cache load.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

void BundleCache::store(std::string_view name, const Hash128& hash,
                        std::span<const std::uint8_t> bytes) {
    const auto target = pathFor(name, hash);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    if (ec)
        throw std::runtime_error("bundle cache: cannot create " + target.parent_path().string());
    static std::atomic<unsigned> counter{0};
    auto temp = target;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) ioError("cannot create", temp);
    try {
        writeAll(fd, bytes, temp);
        if (::fsync(fd) != 0) ioError("cannot flush", temp);
    } catch (...) {
        ::close(fd);
        std::filesystem::remove(temp, ec);
        throw;
    }
    if (::close(fd) != 0) {
        std::filesystem::remove(temp, ec);
        ioError("cannot close", temp);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int saved = errno;
        std::filesystem::remove(temp, ec);
        errno = saved;
        ioError("cannot rename into", target);
    }
    for (const auto& other : versions(name))
        if (!(other == hash)) remove(name, other);
}

void BundleCache::remove(std::string_view name, const Hash128& hash) {
    std::error_code ec;
    std::filesystem::remove(pathFor(name, hash), ec);
}

std::vector<Hash128> BundleCache::versions(std::string_view name) const {
    std::vector<Hash128> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / checkedName(name), ec)) {
        const auto file = entry.path().filename().string();
        if (file.size() != 32 + kExtension.size() || !file.ends_with(kExtension)) continue;
        if (auto hash = Hash128::parse(std::string_view(file).substr(0, 32)))
            found.push_back(*hash);
    }
    return found;
}

bool BundleCache::clear() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    return !ec;
}

bool clearBundleCache() {
    return BundleCache().clear();
}

}  // namespace platform::net
