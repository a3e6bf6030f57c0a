/*
 * Compares a store's schema number with the server's and returns the refusal text, or nothing when
 * the store may be opened.
 */
#include "server/schema_check.h"

namespace pallix::server {

std::optional<std::string> schemaRefusal(const std::string& store, std::int64_t found, int ours,
                                         SchemaUse use) {
    std::string why = store;
    why += " has schema " + std::to_string(found);
    if (found > ours) {
        why += ", newer than this server's " + std::to_string(ours) + ": run a newer pallix-server";
        return why;
    }
    // Under another use an older schema passes: found 3 with ours 5 reaches the nullopt.
    if (use == SchemaUse::AsItIs && found != ours) {
        why += ", not this version's " + std::to_string(ours) +
               ": start this version's pallix-server on it first";
        return why;
    }
    return std::nullopt;
}

}  // namespace pallix::server
