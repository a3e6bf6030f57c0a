#pragma once
// How a wallpaper view and a result card close: the widget folds to a flat wide line (width 2,
// height 0) over 0.3 s, then `closed` runs and the widget's object goes inactive.
#include <functional>

#include "toolkit/behaviour.h"

namespace Pallix {

void FoldAway(Corvane::Runtime::MyBehaviour& widget, std::function<void()> closed);

}  // namespace Pallix
