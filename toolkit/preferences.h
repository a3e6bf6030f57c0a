#pragma once
// Preferences: the app's access to the engine preference store, with a write-through cache in
// front of it. Reads are answered from memory after a key's first read; a write reaches the
// store only when it changes the cached value. Booleans are stored as integers (only 1 reads as
// true), JSON objects as strings. A write the store cannot make raises its
// platform::prefs::PreferenceStoreError; the cache keeps the new value for this run. Main
// thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/json/value.h"

namespace Corvane::Runtime {

class Preferences {
  public:
    // A nullable JSON map; nullopt plays the part of a null map.
    using JsonMap = std::optional<platform::json::Object>;

    Preferences() = delete;

    // Forgets every cached value; the store is not touched.
    static void Clear();
    // Clear, then removes every key from the store.
    static void DeleteAll();
    // Drops `key` from the three caches, then from the store.
    static void DeleteKey(const std::string& key);
    // Asks the store alone: a default cached by a read does not count.
    static bool HasKey(const std::string& key);

    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
    static void SetInt(const std::string& key, std::int32_t value);
    // GetInt(key, 0) + value, wrapping around at 32 bits, stored as SetInt does.
    static void AddInt(const std::string& key, std::int32_t value);

    static float GetFloat(const std::string& key, float defaultValue);
    static void SetFloat(const std::string& key, float value);

    static std::optional<std::string> GetString(const std::string& key,
                                                std::optional<std::string> defaultValue);
    // The store holds no null: writing null over a stored string removes the key from it.
    static void SetString(const std::string& key, std::optional<std::string> value);

    static bool GetBool(const std::string& name, bool defaultValue);
    static void SetBool(const std::string& name, bool value);

    // A null map is a Corvane::Extensions::ArgumentException, raised before anything is read
    // or written.
    static void SetJson(const std::string& name, const JsonMap& value);
    // The stored text (or the default's text) through Extention::ToJson.
    static JsonMap GetJson(const std::string& name, const JsonMap& defaultValue);

  private:
    // A cached key holds what the last read or write through this class produced for it in
    // this run: the stored value, the default a read returned, or the last value written.
    static std::unordered_map<std::string, std::int32_t> intValues;  // also booleans
    static std::unordered_map<std::string, float> floatValues;
    static std::unordered_map<std::string, std::optional<std::string>> stringValues;
};

}  // namespace Corvane::Runtime
