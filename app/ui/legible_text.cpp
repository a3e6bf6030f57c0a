/*
 * Picks out the frame's undersized texts and formats each with its path and height.
 */
#include "app/ui/legible_text.h"

#include <cstdio>

#include "platform/ui/drawn_text.h"

namespace Pallix::Legibility {

std::vector<std::string> smallTexts(const platform::Engine& engine) {
    std::vector<std::string> small;
    // The 0.01 slack forgives rounding: 23.995 passes, while 23.96 is listed, though it prints as
    // 24.0.
    for (const platform::ui::DrawnText& t : platform::ui::drawnTexts(engine))
        if (t.height < MinTextHeight - 0.01f) {
            char size[32];
            std::snprintf(size, sizeof size, "%.1f px", t.height);
            small.push_back(t.path + " \"" + t.text + "\": " + size);
        }
    return small;
}

}  // namespace Pallix::Legibility
