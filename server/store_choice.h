#pragma once
// Which store a server uses, as the operator names it: "sqlite:PATH" (the default, PATH
// "pallix.db" in the data directory) or a libpq connection URI "postgresql://..." (also
// "postgres://..."). A connection string may hold a password: it is never printed or logged;
// what is shown is the kind and the database's name and host.

#include <filesystem>
#include <memory>
#include <string>

#include "server/storage.h"

namespace pallix::server {

struct StoreChoice {
    enum class Kind { Sqlite, Postgresql };
    Kind kind = Kind::Sqlite;
    std::string target;  // the SQLite file, or the connection string
};

// std::invalid_argument saying what is accepted when `spec` is neither.
StoreChoice parseStore(const std::string& spec, const std::filesystem::path& dataDir);

// "sqlite" or "postgresql".
const char* kindName(StoreChoice::Kind kind);

struct OpenStore {
    std::unique_ptr<Storage> storage;
    std::string where;  // for the log: a path, or "database on host:port"
};

// Opens the store, creating or upgrading its schema; with AsItIs, only an existing store of
// this version's schema (std::runtime_error naming what is wrong otherwise).
OpenStore openStore(const StoreChoice& choice, SchemaUse schema = SchemaUse::Upgrade);

}  // namespace pallix::server
