/*
 * Reads the catalogue text, checks its entries and keeps them as one JSON object that can go out
 * as a result. load passes the file's text to fromJson, which copies each entry, fills in what may
 * be left out and stores the list; isCurrent later searches that list. The search dereferences
 * "Name" and "Hash" untested, so it depends on fromJson having refused entries without them.
 */
#include "server/catalogue.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/json/reader.h"
#include "server/server_clock.h"

namespace pallix::server {

using platform::json::Array;
using platform::json::Object;
using platform::json::Value;

namespace {

// Plain character ranges keep the check independent of the locale and of the sign of char, unlike
// std::isxdigit.
bool isHex32(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

Catalogue Catalogue::fromJson(std::string_view text, std::int64_t now) {
    const Value document = platform::json::parse(text);
    // A document that is no object becomes a null list, so the single test below refuses both that
    // and a missing member.
    const Value* list = document.isObject() ? document.asObject().find("AssetBundle") : nullptr;
    if (!list || !list->isArray()) {
        throw std::runtime_error("catalogue: \"AssetBundle\" must be an array");
    }
    Array entries;
    std::int64_t position = 0;
    for (const Value& element : list->asArray()) {
        // Counts from 1 and includes entries that bring their own "Id", so a third entry without
        // one gets 3 whatever the first two carry.
        ++position;
        const std::string where = "catalogue entry " + std::to_string(position) + ": ";
        if (!element.isObject()) throw std::runtime_error(where + "not an object");
        // A copy, since the parsed document is const and members are added below. Members not
        // checked here pass through as they are.
        Object entry = element.asObject();
        const Value* name = entry.find("Name");
        const Value* hash = entry.find("Hash");
        const Value* crc = entry.find("CRC");
        const Value* type = entry.find("Type");
        if (!name || !name->isString() || !isHex32(name->asString())) {
            throw std::runtime_error(where + "\"Name\" must be 32 hexadecimal digits");
        }
        if (!hash || !hash->isString() || !isHex32(hash->asString())) {
            throw std::runtime_error(where + "\"Hash\" must be 32 hexadecimal digits");
        }
        // The type is tested before the value is read; 0 and 4294967295 pass, -1 and 4294967296 do
        // not.
        if (!crc || !crc->isInteger() || crc->asInteger() < 0 || crc->asInteger() > 0xFFFFFFFFLL) {
            throw std::runtime_error(where + "\"CRC\" must be an unsigned 32-bit integer");
        }
        if (!type || !type->isInteger())
            throw std::runtime_error(where + "\"Type\" must be an integer");
        if (!entry.contains("Id")) entry.set("Id", position);
        if (!entry.contains("CreationDate")) entry.set("CreationDate", wireTime(now));
        if (!entry.contains("UpdateDate")) entry.set("UpdateDate", wireTime(now));
        entries.push_back(std::move(entry));
    }
    Catalogue catalogue;
    catalogue.result_ = Object{{"AssetBundle", std::move(entries)}};
    return catalogue;
}

Catalogue Catalogue::load(const std::filesystem::path& dataDir, std::int64_t now) {
    const auto file = dataDir / "catalogue.json";
    if (!std::filesystem::exists(file)) return Catalogue{};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return fromJson(text.str(), now);
}

// Both must match within one entry. A matching name with another hash does not end the search, so
// a name listed twice is current with either hash.
bool Catalogue::isCurrent(std::string_view name, std::string_view hash) const {
    for (const Value& entry : result_.find("AssetBundle")->asArray()) {
        const Object& o = entry.asObject();
        if (equalsIgnoringCase(o.find("Name")->asString(), name) &&
            equalsIgnoringCase(o.find("Hash")->asString(), hash)) {
            return true;
        }
    }
    return false;
}

}  // namespace pallix::server
