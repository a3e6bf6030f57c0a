/*
 * Builds the game's settings from JSON laid over a set of base values, and derives the list of
 * thames from them. load reads the file and hands its text to fromJson, which calls overlay with
 * the defaults as base; overlay reads member by member and ends in validate. Bad input of any kind
 * surfaces as a std::runtime_error starting with "rules:", so no partly applied settings are
 * returned.
 */
#include "server/game_rules.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/json/reader.h"
#include "platform/json/value.h"
#include "server/bundle_names.h"
#include "toolkit/cryptography/cipher.h"

namespace pallix::server {

namespace {

using platform::json::Object;
using platform::json::Value;

[[noreturn]] void badMember(std::string_view key, std::string_view why) {
    throw std::runtime_error("rules: \"" + std::string(key) + "\" " + std::string(why));
}

// An absent member leaves out untouched, which is how base values survive; a present one of the
// wrong type throws, null included.
void read(const Object& o, std::string_view key, std::int64_t& out) {
    if (const Value* v = o.find(key)) {
        if (!v->isInteger()) badMember(key, "must be an integer");
        out = v->asInteger();
    }
}

// Goes through the 64-bit overload so that 3000000000 is refused rather than wrapped. wide starts
// as the current value, so an absent member writes the same number back.
void read(const Object& o, std::string_view key, int& out) {
    std::int64_t wide = out;
    read(o, key, wide);
    if (wide < INT32_MIN || wide > INT32_MAX) badMember(key, "is out of range");
    out = static_cast<int>(wide);
}

// Whole numbers are accepted too, so a chance may be written as 1 instead of 1.0.
void read(const Object& o, std::string_view key, double& out) {
    if (const Value* v = o.find(key)) {
        if (v->isDouble()) {
            out = v->asDouble();
        } else if (v->isInteger()) {
            out = static_cast<double>(v->asInteger());
        } else {
            badMember(key, "must be a number");
        }
    }
}

void read(const Object& o, std::string_view key, std::string& out) {
    if (const Value* v = o.find(key)) {
        if (!v->isString()) badMember(key, "must be a string");
        out = v->asString();
    }
}

}  // namespace

GameRules GameRules::fromJson(std::string_view text) {
    return overlay(GameRules{}, text);
}

GameRules GameRules::overlay(const GameRules& base, std::string_view text) {
    Value document;
    try {
        document = platform::json::parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("rules: not JSON: ") + e.what());
    }
    if (!document.isObject()) throw std::runtime_error("rules: the document must be an object");
    const Object& o = document.asObject();
    // Works on a copy, so base stays as it was even when a later member throws. Members not named
    // below are ignored.
    GameRules r = base;
    read(o, "ThameCount", r.ThameCount);
    read(o, "CardCount", r.CardCount);
    read(o, "RareCount", r.RareCount);
    read(o, "NormalWeight", r.NormalWeight);
    read(o, "RareWeight", r.RareWeight);
    read(o, "SecretChance", r.SecretChance);
    read(o, "BonusChance", r.BonusChance);
    read(o, "SecondBonusChance", r.SecondBonusChance);
    read(o, "MaxCoin", r.MaxCoin);
    read(o, "CoinTime", r.CoinTime);
    read(o, "InitialCoin", r.InitialCoin);
    read(o, "TenCost", r.TenCost);
    read(o, "OneCost", r.OneCost);
    read(o, "FreeTenPerDay", r.FreeTenPerDay);
    read(o, "SessionLifetime", r.SessionLifetime);
    read(o, "ServerVersion", r.ServerVersion);
    read(o, "SupportedVersion", r.SupportedVersion);
    // Checked after all members are in, since some limits tie two together: a text that changes
    // only CardCount can clash with the base's RareCount.
    validate(r);
    return r;
}

GameRules GameRules::load(const std::filesystem::path& dataDir) {
    const auto file = dataDir / "rules.json";
    // A missing file is no error and means the defaults; an empty one is parsed and fails as not
    // JSON.
    if (!std::filesystem::exists(file)) return GameRules{};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed without end-of-file, and is
    // reported here.
    if (!in && !in.eof()) throw std::runtime_error("rules: cannot read " + file.string());
    return fromJson(text.str());
}

std::vector<Thame> GameRules::thames() const {
    std::vector<Thame> list;
    for (int n = 1; n <= ThameCount; ++n) {
        Thame t;
        t.number = n;
        // Padded to two digits, as in Thame_07 and Thame_12, which fits the limit of 99 in
        // validate. Both ids below derive from this text, so changing its form changes them as
        // well.
        t.readable = (n < 10 ? "Thame_0" : "Thame_") + std::to_string(n);
        t.requestId = Corvane::Runtime::Cryptography::Cipher::md5(t.readable);
        t.storageName = storageName(t.readable);
        list.push_back(std::move(t));
    }
    return list;
}

// Throws at the first rule broken, so only one problem is reported at a time.
void validate(const GameRules& r) {
    auto check = [](bool ok, std::string_view what) {
        if (!ok) throw std::runtime_error("rules: " + std::string(what));
    };
    check(r.ThameCount >= 1 && r.ThameCount <= 99, "ThameCount must be 1 to 99");
    check(r.CardCount >= 2 && r.CardCount <= 1000, "CardCount must be 2 to 1000");
    // Leaves at least two normal cards: with CardCount 10, RareCount may be 8 but not 9.
    check(r.RareCount >= 0 && r.RareCount < r.CardCount - 1, "RareCount must leave normal cards");
    check(r.NormalWeight > 0 && r.RareWeight >= 0, "weights must be positive");
    for (double p : {r.SecretChance, r.BonusChance, r.SecondBonusChance}) {
        // A NaN fails both comparisons and is refused as well.
        check(p >= 0.0 && p <= 1.0, "chances must lie in 0...1");
    }
    check(r.MaxCoin >= 0 && r.CoinTime >= 0 && r.InitialCoin >= 0, "coin settings must be >= 0");
    check(r.TenCost >= 0 && r.OneCost >= 0 && r.FreeTenPerDay >= 0, "costs must be >= 0");
    check(r.SessionLifetime > 0, "SessionLifetime must be positive");
    check(platform::json::Version::parse(r.ServerVersion).has_value(), "ServerVersion");
    check(platform::json::Version::parse(r.SupportedVersion).has_value(), "SupportedVersion");
}

}  // namespace pallix::server
