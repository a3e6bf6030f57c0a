// The drive script and its object paths on arbitrary text. The first byte picks what the rest
// is: even, a script (parseScript); odd, one object path (ObjectPath::parse). A script either
// refuses with a ScriptError naming a line or gives commands whose paths parse and whose
// seconds lie in 0..3600. Every path that parses is matched against a scene of the app's shape
// (three scenes, nine levels, the theme banners and icons): each match is named once, the
// active one found is among them, and the match ends within the time-out however many "**"
// and "*" the path holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/picked_input.h"
#include "platform/drive/object_path.h"
#include "platform/drive/script.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace {

using platform::GameObject;
using platform::drive::ObjectPath;

struct Scene {
    platform::ManualClock clock;
    platform::Engine engine{clock};

    Scene() {
        // MainMenu/Canvas/SafeArea/thameNodeRoot/Thame_0N/{Banner/Image, Cover, Label/Text}
        GameObject& menu = engine.createObject("MainMenu");
        GameObject& canvas = engine.createObject("Canvas", &menu);
        GameObject& safe = engine.createObject("SafeArea", &canvas);
        GameObject& root = engine.createObject("thameNodeRoot", &safe);
        for (int i = 1; i <= 8; ++i) {
            GameObject& thame = engine.createObject("Thame_0" + std::to_string(i), &root);
            engine.createObject("Image", &engine.createObject("Banner", &thame));
            engine.createObject("Cover", &thame).setActive(i % 3 == 0);
            engine.createObject("Text", &engine.createObject("Label", &thame));
            if (i == 5) thame.setActive(false);
        }
        // ThameMenu/Canvas/Panel/Scroll/Viewport/Content/icons/Icon_NN/{Cover, Frame/Image}
        GameObject& thameMenu = engine.createObject("ThameMenu");
        GameObject* at = &engine.createObject("Canvas", &thameMenu);
        for (const char* name : {"Panel", "Scroll", "Viewport", "Content", "icons"})
            at = &engine.createObject(name, at);
        for (int i = 1; i <= 20; ++i) {
            GameObject& icon = engine.createObject("Icon_" + std::to_string(100 + i).substr(1), at);
            engine.createObject("Cover", &icon).setActive(i % 2 == 0);
            engine.createObject("Image", &engine.createObject("Frame", &icon));
        }
        engine.createObject("drawTen", &thameMenu);
        GameObject& common = engine.createObject("Common");
        engine.createObject("Text", &engine.createObject("Dialog", &common)).setActive(false);
    }
};
Scene* g_scene = nullptr;

void matchPath(const std::string& text) {
    const ObjectPath path = ObjectPath::parse(text);
    const std::vector<GameObject*> found = path.matches(g_scene->engine);
    for (std::size_t i = 0; i < found.size(); ++i)
        fuzz::check(std::find(found.begin() + static_cast<std::ptrdiff_t>(i) + 1, found.end(),
                              found[i]) == found.end(),
                    "an object matched twice");
    if (GameObject* active = path.findActive(g_scene->engine)) {
        fuzz::check(active->activeInHierarchy(), "an inactive object found as active");
        fuzz::check(std::find(found.begin(), found.end(), active) != found.end(),
                    "the active object found is no match");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Scene scene;
    g_scene = &scene;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::pickedInput(data, size);
    if (!input) return 0;
    const std::string_view text = input->rest;
    if (input->pick & 1) {
        try {
            matchPath(std::string(text));
        } catch (const platform::drive::PathError&) {
        }
        return 0;
    }
    std::vector<platform::drive::Command> commands;
    try {
        commands = platform::drive::parseScript(text);
    } catch (const platform::drive::ScriptError& e) {
        fuzz::check(std::string_view(e.what()).starts_with("line "),
                    "a script error names no line");
        return 0;
    }
    for (const auto& command : commands) {
        fuzz::check(command.seconds >= 0 && command.seconds <= 3600,
                    "seconds outside 0..3600 taken");
        using platform::drive::CommandKind;
        if (command.kind == CommandKind::WaitFor || command.kind == CommandKind::Tap ||
            command.kind == CommandKind::ExpectText || command.kind == CommandKind::ExpectActive) {
            try {
                matchPath(command.path);
            } catch (const platform::drive::PathError&) {
                fuzz::fail("a script took a path that does not parse");
            }
        }
    }
    return 0;
}
