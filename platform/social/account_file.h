#pragma once
// The sign-in SDK's own file in the user data directory ("game-services/account.json",
// owner-only): a random salt made on first use and whether the player has signed in. The
// user id is derived from the salt and the desktop user, so it is stable for both and tells
// nothing about the login name.

#include <filesystem>
#include <string>

namespace platform::social {

class AccountFile {
  public:
    // Reads the file in Application::persistentDataPath(); a missing or unreadable one is a
    // fresh account (unreadable ones are logged).
    AccountFile();

    const std::filesystem::path& path() const { return path_; }
    bool signedIn() const { return signedIn_; }
    // Writes the file atomically; false (logged) when it cannot be written.
    bool setSignedIn(bool signedIn);
    std::string userId() const;
    // The desktop user's name, for the sheet's account line.
    static std::string desktopUserName();

  private:
    bool save() const;

    std::filesystem::path path_;
    std::string salt_;
    bool signedIn_ = false;
};

}  // namespace platform::social
