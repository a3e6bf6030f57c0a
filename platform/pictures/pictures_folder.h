#pragma once
// Where a desktop keeps the user's pictures: the XDG pictures directory (XDG_PICTURES_DIR of
// $XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else ~/Pictures; a
// command-line override comes first.

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::pictures {

class PicturesFolder {
  public:
    // The user's pictures folder as the rules above find it (not created here).
    static std::filesystem::path path();
    // An override ahead of the rules (the app's --pictures-dir); empty drops it.
    static void setOverride(std::filesystem::path dir);

    // XDG_PICTURES_DIR of a user-dirs.dirs text: "$HOME/..." or an absolute path in double
    // quotes, `home` standing for $HOME. Nothing when the text does not set it in that form
    // (as the xdg-user-dirs tools read it: a relative path counts as unset).
    static std::optional<std::filesystem::path> fromUserDirs(std::string_view text,
                                                             const std::filesystem::path& home);
};

}  // namespace platform::pictures
