/*
 * Keeps one cache per value type in front of the shared preference store. A getter looks in its
 * cache, then asks the store, and caches the result even when it is the default. A setter calls
 * its getter first and returns if the value is unchanged; otherwise it updates the cache and then
 * the store. Booleans go through the integer functions, and JSON maps through the string functions
 * as text.
 */
#include "toolkit/preferences.h"

#include <utility>

#include "platform/json/writer.h"
#include "platform/prefs/preference_store.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/extention.h"

namespace Corvane::Runtime {
namespace {

platform::prefs::PreferenceStore& store() {
    return platform::prefs::PreferenceStore::shared();
}

const platform::json::Object& requireMap(const Preferences::JsonMap& map, const char* operation) {
    if (!map)
        throw Corvane::Extensions::ArgumentException(std::string(operation) +
                                                     ": the map must not be null");
    return *map;
}

}  // namespace

std::unordered_map<std::string, std::int32_t> Preferences::intValues;
std::unordered_map<std::string, float> Preferences::floatValues;
std::unordered_map<std::string, std::optional<std::string>> Preferences::stringValues;

void Preferences::Clear() {
    intValues = {};
    floatValues = {};
    stringValues = {};
}

void Preferences::DeleteAll() {
    Clear();
    store().deleteAll();
}

// A key read as more than one type has an entry in more than one cache, so all three are cleared.
void Preferences::DeleteKey(const std::string& key) {
    intValues.erase(key);
    floatValues.erase(key);
    stringValues.erase(key);
    store().deleteKey(key);
}

bool Preferences::HasKey(const std::string& key) {
    return store().hasKey(key);
}

std::int32_t Preferences::GetInt(const std::string& key, std::int32_t defaultValue) {
    if (const auto it = intValues.find(key); it != intValues.end()) return it->second;
    const std::int32_t value = store().getInt(key, defaultValue);
    // The first default stays until the key is written or cleared: GetInt("k", 5) on a missing key
    // makes a later GetInt("k", 7) return 5.
    intValues[key] = value;
    return value;
}

void Preferences::SetInt(const std::string& key, std::int32_t value) {
    // An uncached key missing from the store reads as 0 here, so setting 0 leaves it missing.
    if (GetInt(key, 0) == value) return;
    intValues[key] = value;
    store().setInt(key, value);
}

// For example, 2147483647 + 1 gives 0x80000000 in unsigned arithmetic, which is stored as
// -2147483648.
void Preferences::AddInt(const std::string& key, std::int32_t value) {
    // Wraps around at 32 bits instead of overflowing.
    const auto sum = static_cast<std::uint32_t>(GetInt(key, 0)) + static_cast<std::uint32_t>(value);
    SetInt(key, static_cast<std::int32_t>(sum));
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
    if (const auto it = floatValues.find(key); it != floatValues.end()) return it->second;
    const float value = store().getFloat(key, defaultValue);
    floatValues[key] = value;
    return value;
}

void Preferences::SetFloat(const std::string& key, float value) {
    // NaN equals nothing, itself included, so setting it writes each time.
    if (GetFloat(key, 0.0f) == value) return;
    floatValues[key] = value;
    store().setFloat(key, value);
}

std::optional<std::string> Preferences::GetString(const std::string& key,
                                                  std::optional<std::string> defaultValue) {
    // A cached null counts as found, so it is returned in place of defaultValue.
    if (const auto it = stringValues.find(key); it != stringValues.end()) return it->second;
    std::optional<std::string> value = store().findString(key);
    if (!value) value = std::move(defaultValue);
    stringValues[key] = value;
    return value;
}

void Preferences::SetString(const std::string& key, std::optional<std::string> value) {
    if (GetString(key, std::nullopt) == value) return;
    stringValues[key] = value;
    // The store holds no null string: a null leaves the key without a value, so that the next
    // run reads the default as this run's cache does.
    if (value)
        store().setString(key, std::move(*value));
    else
        store().deleteKey(key);
}

bool Preferences::GetBool(const std::string& name, bool defaultValue) {
    // The default is cached as 1 or 0 under the same key that GetInt reads.
    return GetInt(name, defaultValue ? 1 : 0) == 1;
}

void Preferences::SetBool(const std::string& name, bool value) {
    SetInt(name, value ? 1 : 0);
}

void Preferences::SetJson(const std::string& name, const JsonMap& value) {
    SetString(name, platform::json::write(requireMap(value, "SetJson")));
}

Preferences::JsonMap Preferences::GetJson(const std::string& name, const JsonMap& defaultValue) {
    // requireMap throws before GetString runs, so a null default caches nothing. The default is
    // passed as text and so gets the same key conversion as a stored document.
    const std::optional<std::string> text =
        GetString(name, platform::json::write(requireMap(defaultValue, "GetJson")));
    // A null cached by an earlier GetString(name, null) is no document.
    if (!text) return std::nullopt;
    return Extention::ToJson(*text);
}

}  // namespace Corvane::Runtime
