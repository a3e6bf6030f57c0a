#pragma once
// A fresh install's preferences for one test: an empty data directory of its own for the
// preference store, and Preferences' caches emptied on both sides of the test, so that no value
// cached by one test is read by the next.

#include <filesystem>

#include "platform/engine/testing/scoped_user_dir.h"
#include "toolkit/preferences.h"

namespace Corvane::Runtime::testing {

class FreshPreferences {
  public:
    FreshPreferences() { Preferences::Clear(); }
    ~FreshPreferences() { Preferences::Clear(); }
    FreshPreferences(const FreshPreferences&) = delete;
    FreshPreferences& operator=(const FreshPreferences&) = delete;

    const std::filesystem::path& dataDir() const { return dataDir_.path(); }

  private:
    platform::testing::ScopedUserDir dataDir_{platform::testing::UserDir::Data};
};

}  // namespace Corvane::Runtime::testing
