/*
 * Turns a JSON settings asset into a scene configuration, and reports missing text, broken JSON
 * and bad fields through one exception type. Loading fetches the text and passes it to the parser,
 * which also works alone on text from elsewhere. The name and the scene list are required; the
 * transition is optional, and whatever it leaves out keeps the struct's defaults.
 */
#include "platform/transition/scene_configuration.h"

#include <algorithm>

#include <simdjson.h>

#include "platform/engine/resources.h"

namespace platform::transition {

bool SceneConfiguration::contains(std::string_view scene) const {
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

SceneConfiguration SceneConfiguration::load(std::string_view resourcePath) {
    auto text = Resources::loadText(resourcePath);
    if (!text)
        throw ConfigurationError("scene configuration '" + std::string(resourcePath) +
                                 "' is not in the resource store");
    return parse(*text);
}

SceneConfiguration SceneConfiguration::parse(std::string_view json) {
    // The parser owns the parsed document, and the string views read below point into it. They are
    // copied into std::string because the parser ends with this function.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (auto error = parser.parse(json.data(), json.size()).get(root))
        throw ConfigurationError(std::string("scene configuration: ") +
                                 simdjson::error_message(error));
    // Always throws, so the code after a failed check never reads a value that wasn't set.
    auto fail = [](const char* what) {
        throw ConfigurationError(std::string("scene configuration: ") + what);
    };
    SceneConfiguration config;
    std::string_view name;
    // get returns an error code, where nonzero means failure; a missing key and a value of another
    // type both end here.
    if (root["Name"].get(name)) fail("\"Name\" must be a string");
    config.name = std::string(name);
    simdjson::dom::array scenes;
    if (root["Scenes"].get(scenes)) fail("\"Scenes\" must be an array of strings");
    for (auto scene : scenes) {
        std::string_view s;
        if (scene.get(s) || s.empty()) fail("\"Scenes\" must be an array of strings");
        config.scenes.emplace_back(s);
    }
    simdjson::dom::object transition;
    if (!root["DefaultTransition"].get(transition)) {
        double seconds;
        if (!transition["FadeOutSeconds"].get(seconds))
            config.defaultTransition.fadeOutSeconds = seconds;
        if (!transition["FadeInSeconds"].get(seconds))
            config.defaultTransition.fadeInSeconds = seconds;
        // Checked after both reads, so it sees the values that will be used, whether given or
        // default. Zero is allowed and means an instant change.
        if (config.defaultTransition.fadeOutSeconds < 0 ||
            config.defaultTransition.fadeInSeconds < 0)
            fail("fade durations must not be negative");
        simdjson::dom::array color;
        if (!transition["Color"].get(color)) {
            std::size_t i = 0;
            for (auto c : color) {
                std::int64_t v = 0;
                // The index is tested first, so a fourth entry fails before anything is written
                // past the array's end. Too few entries get through the loop and are caught after
                // it: [1, 2] leaves i at 2.
                if (i >= 3 || c.get(v) || v < 0 || v > 255) fail("\"Color\" must be three bytes");
                config.defaultTransition.color[i++] = static_cast<unsigned char>(v);
            }
            if (i != 3) fail("\"Color\" must be three bytes");
        }
    }
    return config;
}

}  // namespace platform::transition
