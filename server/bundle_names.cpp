/*
 * Derives storage names from readable ones by hashing, and builds the reverse table by hashing the
 * known readable names, since an MD5 cannot be turned back.
 */
#include "server/bundle_names.h"

#include "toolkit/cryptography/cipher.h"

namespace pallix::server {

std::string storageName(std::string_view readable) {
    return upperHex(Corvane::Runtime::Cryptography::Cipher::md5(readable));
}

std::string upperHex(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

std::map<std::string, std::string> readableBundleNames(const std::vector<Thame>& thames) {
    std::map<std::string, std::string> names;
    for (const auto& t : thames) {
        // emplace keeps the first entry, so a repeated storage name does not replace the earlier
        // readable one.
        names.emplace(t.storageName, t.readable);
        const std::string banner = t.readable + "_Banner";
        names.emplace(storageName(banner), banner);
    }
    for (const char* readable : {"Header", "BannerNode"})
        names.emplace(storageName(readable), readable);
    return names;
}

}  // namespace pallix::server
