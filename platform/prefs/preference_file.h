#pragma once
// The preference file: a small versioned JSON document holding every entry of the store,
// {"version":1,"entries":[{"key":...,"kind":"int"|"float"|"string","value":...}, ...]}, in
// the JSON writer's layout. Keys and strings may hold any UTF-8 (line feeds and quotes too).
//
// Floats are kept as the text of their shortest round-trip form ("nan" and "inf" included),
// since a JSON number such as 1e+30 or -0 would not come back as the same float.

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace platform::prefs {

// One value per key; integers, floats and strings are separate kinds.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;
using PreferenceEntries = std::map<std::string, PreferenceValue, std::less<>>;

inline constexpr std::int64_t kPreferenceFileVersion = 1;

// A document that is no preference file of a known version, or entries that cannot be written
// faithfully (a key or string that is not valid UTF-8).
class PreferenceFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string encodePreferences(const PreferenceEntries& entries);
// Every entry of `text`; PreferenceFormatError when anything in it is off (a torn file, an
// unknown kind, an integer outside 32 bits, a key that appears twice).
PreferenceEntries decodePreferences(std::string_view text);

}  // namespace platform::prefs
