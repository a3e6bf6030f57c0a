#include "platform/media/media_address.h"

#include <cctype>
#include <string>

#include "platform/engine/application.h"
#include "platform/media/media_error.h"

namespace platform::media {
namespace {

constexpr std::string_view kFileScheme = "file://";

// The scheme of a URL ("http" in "http://x"), or empty when `address` reads as a path.
std::string_view schemeOf(std::string_view address) {
    // The cast matters because the <cctype> functions are undefined for negative char values,
    // which bytes of non-ASCII text can be.
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return {};
    for (std::size_t i = 1; i < address.size(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (c == ':') return address.substr(0, i);
        // A slash before any colon ends the search, so "Movie/a:b.mp4" is a path while
        // "take:1.mp4" has the scheme "take".
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return {};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text, std::string_view address) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int hi = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        // A missing or non-hex digit is refused, and so is %00, since a zero byte would end the
        // name early in C file calls.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0))
            throw MediaError("bad %-escape in movie address: " + std::string(address));
        // For "%20" this is 2 * 16 + 0 = 32, a space.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

}  // namespace

std::filesystem::path resolveMediaAddress(std::string_view address) {
    if (address.empty()) throw MediaError("no movie address set");
    if (address.substr(0, kFileScheme.size()) == kFileScheme) {
        std::string_view rest = address.substr(kFileScheme.size());
        const auto slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        if (slash == std::string_view::npos || (!host.empty() && host != "localhost"))
            throw MediaError("movie address is not a local file: " + std::string(address));
        // Decoding comes after the host is split off, so an escaped slash cannot move the boundary
        // between host and path. Plain paths are never decoded and keep a '%' as it is.
        return std::filesystem::path(percentDecode(rest.substr(slash), address));
    }
    if (const auto scheme = schemeOf(address); !scheme.empty())
        throw MediaError("unsupported movie address scheme \"" + std::string(scheme) +
                         "\": " + std::string(address));
    std::filesystem::path path{std::string(address)};
    if (path.is_relative()) path = Application::streamingAssetsPath() / path;
    return path;
}

}  // namespace platform::media
