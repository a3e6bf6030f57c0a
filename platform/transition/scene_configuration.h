#pragma once
// The active scene configuration of the scene-transition package, a settings asset:
//   {"Name": "Pallix", "Scenes": ["Startup", ...],
//    "DefaultTransition": {"FadeOutSeconds": 0.25, "FadeInSeconds": 0.25,
//                          "Color": [0, 0, 0]}}

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::transition {

struct TransitionSettings {
    double fadeOutSeconds = 0.25;
    double fadeInSeconds = 0.25;
    std::array<unsigned char, 3> color{0, 0, 0};
};

class ConfigurationError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SceneConfiguration {
    std::string name;
    std::vector<std::string> scenes;
    TransitionSettings defaultTransition;

    bool contains(std::string_view scene) const;

    // Reads the settings asset at `resourcePath`; a missing asset or a malformed one is a
    // ConfigurationError naming the problem.
    static SceneConfiguration load(std::string_view resourcePath);
    static SceneConfiguration parse(std::string_view json);
};

}  // namespace platform::transition
