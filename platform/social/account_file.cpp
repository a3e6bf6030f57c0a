/*
 * Keeps the sign-in state between runs and derives the user id from it. The constructor takes both
 * fields from a well-formed file or starts with a new salt, signed out, and writes nothing itself.
 * Only setSignedIn() saves, so until a save succeeds each start makes another salt and therefore
 * another userId().
 */
#include "platform/social/account_file.h"

#include <cstdlib>
#include <exception>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/crypto/bytes.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/random.h"
#include "platform/engine/application.h"
#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/json/reader.h"
#include "platform/json/writer.h"
#include "platform/prefs/atomic_file.h"

namespace platform::social {

namespace {

// 32 bytes become 64 hex digits, the length the constructor demands when reading the salt back.
std::string newSalt() {
    return crypto::toHexLower(crypto::randomBytes(32));
}

}  // namespace

AccountFile::AccountFile()
    : path_(Application::persistentDataPath() / "game-services" / "account.json") {
    try {
        if (auto text = prefs::readWholeFile(path_)) {
            const json::Value root = json::parse(*text);
            const json::Value* salt = root.isObject() ? root.asObject().find("Salt") : nullptr;
            const json::Value* in = root.isObject() ? root.asObject().find("SignedIn") : nullptr;
            // All checks come before the first member is set, so a half-valid file leaves nothing
            // behind. The throw ends in the handler below.
            if (!salt || !salt->isString() || salt->asString().size() != 64 || !in || !in->isBool())
                throw std::runtime_error("not an account file");
            salt_ = salt->asString();
            signedIn_ = in->asBool();
            return;
        }
    } catch (const std::exception& e) {
        Log::warning("[GameServices] " + path_.string() + " is unreadable (" + e.what() +
                     "); starting a new account");
    }
    salt_ = newSalt();
    signedIn_ = false;
}

bool AccountFile::setSignedIn(bool signedIn) {
    // save() writes the members, so the new value must be in place first; on failure the old one
    // returns.
    const bool before = signedIn_;
    signedIn_ = signedIn;
    if (save()) return true;
    signedIn_ = before;
    return false;
}

bool AccountFile::save() const {
    try {
        files::createDirectories(path_.parent_path());
        // Set before the file is written, so the salt never lands in a directory still open to
        // other users.
        std::filesystem::permissions(path_.parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        prefs::replaceFileAtomically(
            path_, json::write(json::Object{{"Salt", salt_}, {"SignedIn", signedIn_}}));
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string("[GameServices] the account file could not be written: ") +
                   e.what());
        return false;
    }
}

std::string AccountFile::userId() const {
    const std::string who = std::to_string(::getuid()) + ":" + desktopUserName();
    const auto digest = crypto::hmacSha256(crypto::bytesOf(salt_), crypto::bytesOf(who));
    // 12 of the digest's 32 bytes give 24 hex digits, 26 characters with the prefix. Changing the
    // salt, uid or name changes the id.
    return "gs" + crypto::toHexLower(crypto::ByteView(digest.data(), 12));
}

std::string AccountFile::desktopUserName() {
    // An empty name counts as none, so the result is never empty. It also feeds userId(), so
    // reordering these sources could change existing ids.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return "player";
}

}  // namespace platform::social
