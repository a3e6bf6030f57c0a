/*
 * Builds the number digit by digit in a wider type than it returns.
 */
#include "app/ui/scene_object_number.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Pallix {

int SceneObjectNumber(std::string_view name) {
    long long value = 0;
    bool any = false;
    for (char c : name) {
        if (c < '0' || c > '9') continue;
        any = true;
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never exceeds an int before the next multiplication
        // and the long long cannot overflow, however long the name.
        if (value > std::numeric_limits<int>::max())
            throw std::invalid_argument("number too large in the name " + std::string(name));
    }
    if (!any) throw std::invalid_argument("no number in the name " + std::string(name));
    return static_cast<int>(value);
}

}  // namespace Pallix
