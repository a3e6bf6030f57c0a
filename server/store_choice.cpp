/*
 * Turns the operator's store text into a backend and a target, then opens that backend behind the
 * Storage interface. Parsing only looks at the text; the disk or database is first touched in
 * openStore.
 */
#include "server/store_choice.h"

#include <stdexcept>

#include "server/pg_storage.h"
#include "server/sqlite_storage.h"

namespace pallix::server {

StoreChoice parseStore(const std::string& spec, const std::filesystem::path& dataDir) {
    StoreChoice choice;
    if (spec.empty()) {
        choice.target = (dataDir / "pallix.db").string();
    } else if (spec.rfind("sqlite:", 0) == 0 && spec.size() > 7) {
        // Seven is the length of "sqlite:", so "sqlite:/a/b.db" gives "/a/b.db"; a bare "sqlite:"
        // fails the size test above and ends in the throw.
        choice.target = spec.substr(7);
    } else if (spec.rfind("postgresql://", 0) == 0 || spec.rfind("postgres://", 0) == 0) {
        choice.kind = StoreChoice::Kind::Postgresql;
        choice.target = spec;
    } else {
        // The message does not repeat `spec`, since a mistyped URI may still hold a password.
        throw std::invalid_argument("--store takes sqlite:PATH or a postgresql:// connection URI");
    }
    return choice;
}

const char* kindName(StoreChoice::Kind kind) {
    return kind == StoreChoice::Kind::Sqlite ? "sqlite" : "postgresql";
}

OpenStore openStore(const StoreChoice& choice, SchemaUse schema) {
    OpenStore open;
    if (choice.kind == StoreChoice::Kind::Sqlite) {
        // Opening would make an empty file, which no server reads.
        if (schema == SchemaUse::AsItIs && !std::filesystem::exists(choice.target))
            throw std::runtime_error("no store at " + choice.target);
        SqliteSettings settings;
        settings.schema = schema;
        open.storage = std::make_unique<SqliteStorage>(choice.target, settings);
        open.where = choice.target;
    } else {
        auto pg = std::make_unique<PgStorage>(choice.target, 16, schema);
        // Read before the move below, which leaves `pg` null.
        open.where = pg->where();
        open.storage = std::move(pg);
    }
    return open;
}

}  // namespace pallix::server
