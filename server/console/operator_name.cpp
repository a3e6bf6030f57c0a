/*
 * Checks operator names one byte at a time and works out the audit name of the user who runs a
 * command.
 */
#include "server/console/operator_name.h"

#include <algorithm>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace pallix::server {

bool isOperatorName(std::string_view name) {
    return !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

std::string commandLineOperator() {
    const uid_t uid = geteuid();
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(4096);
    // A failed lookup, a missing entry and an empty name all fall through to the uid form, so the
    // result is never a bare "cli:".
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && *found->pw_name) {
        return std::string("cli:") + found->pw_name;
    }
    return "cli:uid-" + std::to_string(uid);
}

}  // namespace pallix::server
