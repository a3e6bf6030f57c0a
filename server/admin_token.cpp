/*
 * Makes the admin token on first start and reads it back from the data directory on later ones, so
 * that it stays the same across restarts; the comparison checks a presented token against it.
 */
#include "server/admin_token.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "platform/crypto/bytes.h"
#include "platform/crypto/random.h"

namespace pallix::server {

std::filesystem::path adminTokenFile(const std::filesystem::path& dataDir) {
    return dataDir / "admin.token";
}

std::filesystem::path adminPortFile(const std::filesystem::path& dataDir) {
    return dataDir / "admin.port";
}

std::string readAdminToken(const std::filesystem::path& dataDir) {
    std::ifstream in(adminTokenFile(dataDir));
    std::string token;
    // Extraction stops at whitespace, so the line break written after the token is left out; an
    // empty file throws just as a missing one does.
    if (!(in >> token)) {
        throw std::runtime_error("no admin token in " + dataDir.string() +
                                 " (has the server started there?)");
    }
    return token;
}

std::string loadOrCreateAdminToken(const std::filesystem::path& dataDir) {
    if (std::filesystem::exists(adminTokenFile(dataDir))) {
        std::filesystem::permissions(
            adminTokenFile(dataDir),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return readAdminToken(dataDir);
    }
    const std::string token = platform::crypto::toHexLower(platform::crypto::randomBytes(32));
    writeFileAtomically(adminTokenFile(dataDir), token + "\n");
    return token;
}

bool constantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    volatile unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Differing bits pile up with no early exit: 'a' ^ 'c' is 2, and no later byte can clear
        // it.
        difference = difference | static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace pallix::server
