#pragma once
// Boolean helpers that talk to the engine preference store directly, past the cache of
// Preferences: a value written here is not seen by Preferences for a key it has cached.

#include <string>

namespace Corvane::Runtime::Extensions {

struct PreferencesExtensions {
    PreferencesExtensions() = delete;

    // Stores the integer 1 or 0.
    static void SetBool(const std::string& name, bool value);
    // The stored integer (0 when missing) equals 1.
    static bool GetBool(const std::string& name);
};

}  // namespace Corvane::Runtime::Extensions
