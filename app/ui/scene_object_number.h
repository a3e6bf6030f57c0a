#pragma once
// The number a scene object's name carries: its digits read as one decimal number, every
// other character dropped ("Thame_07" -> 7, "Icon_12" -> 12). A name without digits, or with
// more than fit an int, is std::invalid_argument.
#include <string_view>

namespace Pallix {

int SceneObjectNumber(std::string_view name);

}  // namespace Pallix
