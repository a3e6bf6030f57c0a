/*
 * Holds compile-time constants only, grouped in structs that serve as namespaces and need no
 * object. The strings and numbers are a contract with the scene data: changing one here does not
 * change the scenes, so both sides have to move together. Layer and LayerIndex describe the same
 * layers under the same member names, and a layer added to one belongs in the other.
 */
#pragma once
// Names of the project's scenes, layers and tags, as the scene data uses them.

#include <string_view>

namespace Pallix::Config {

struct Scene {
    static constexpr std::string_view Startup = "Startup";
    static constexpr std::string_view MainMenu = "MainMenu";
    static constexpr std::string_view ThameMenu = "ThameMenu";
    static constexpr std::string_view Settings = "Settings";
};

struct Layer {
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view TransparentFX = "TransparentFX";
    // The string has a space that the constant's name lacks, so the one cannot be derived from the
    // other.
    static constexpr std::string_view IgnoreRaycast = "Ignore Raycast";
    static constexpr std::string_view Water = "Water";
    static constexpr std::string_view UI = "UI";
    static constexpr std::string_view CommonUI = "CommonUI";
};

// Layer numbers, as scene objects carry them.
struct LayerIndex {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    // The numbers have gaps, from 2 to 4 and from 5 to 8: an index is not a position in this list.
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int CommonUI = 8;
};

struct Tag {
    static constexpr std::string_view Untagged = "Untagged";
    static constexpr std::string_view Respawn = "Respawn";
    static constexpr std::string_view Finish = "Finish";
    static constexpr std::string_view EditorOnly = "EditorOnly";
    static constexpr std::string_view MainCamera = "MainCamera";
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view GameController = "GameController";
};

}  // namespace Pallix::Config
