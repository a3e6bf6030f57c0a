#pragma once
// Settings of a platform service: a JSON object from a settings asset, with "Key=Value"
// overrides (from the command line or a test) laid over it, read through typed getters that
// name the setting at fault. Every failure is std::invalid_argument.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/value.h"

namespace platform::json {

class SettingsObject {
  public:
    // `what` names the settings in messages. `text` must be a JSON object; each override is
    // "Key=Value" with the value read as JSON (true, 3, 0.5, "x", [...]) or, when it is none,
    // as plain text. Keys outside `known` are refused, in the asset and in the overrides.
    SettingsObject(std::string what, std::string_view text,
                   const std::vector<std::string>& overrides,
                   std::initializer_list<std::string_view> known);

    bool boolean(std::string_view key, bool fallback) const;
    // At least `minimum`.
    double number(std::string_view key, double fallback, double minimum = 0) const;
    std::int64_t integer(std::string_view key, std::int64_t fallback,
                         std::int64_t minimum = 0) const;
    std::string text(std::string_view key, std::string fallback) const;
    std::vector<std::string> texts(std::string_view key, std::vector<std::string> fallback) const;

  private:
    [[noreturn]] void fail(std::string_view key, std::string_view why) const;

    std::string what_;
    Object values_;
};

// The base of a settings struct T that a command line can override: the options collect
// "Key=Value" texts in commandLineOverrides(), and load() reads T with them laid over its
// asset (T::load(overrides) does the reading).
template <class T>
struct OverridableSettings {
    static std::vector<std::string>& commandLineOverrides() {
        static std::vector<std::string> overrides;
        return overrides;
    }
    static T load() { return T::load(commandLineOverrides()); }
};

}  // namespace platform::json
