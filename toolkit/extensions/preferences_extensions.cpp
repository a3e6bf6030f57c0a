/*
 * Keeps booleans in the shared preference store as the integers 1 and 0; on reading, any integer
 * other than 1 is false.
 */
#include "toolkit/extensions/preferences_extensions.h"

#include "platform/prefs/preference_store.h"

namespace Corvane::Runtime::Extensions {

void PreferencesExtensions::SetBool(const std::string& name, bool value) {
    platform::prefs::PreferenceStore::shared().setInt(name, value ? 1 : 0);
}

bool PreferencesExtensions::GetBool(const std::string& name) {
    return platform::prefs::PreferenceStore::shared().getInt(name, 0) == 1;
}

}  // namespace Corvane::Runtime::Extensions
