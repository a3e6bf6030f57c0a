#pragma once
// Small builders for UI made in code: a child placed at a rectangle of its parent, a label,
// a rounded plain shape, a soft shadow beneath it. Rectangles are canvas units, y down.

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/ui/color.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace platform::ui {

// A new child of `parent` with a RectTransform at `rect`.
GameObject& placedChild(GameObject& parent, const char* name, const Rect& rect);
// A new child holding a text of `size` in `color`, centred in `rect`.
Text& labelChild(GameObject& parent, const char* name, const Rect& rect, int size, Color color);
// A plain shape on `object` (no sprite) with corners rounded by `radius`.
Image& roundedShape(GameObject& object, Color color, float radius);
// A soft shadow on `object`; add it before the shape it lies under.
void softShadow(GameObject& object, Color color, float radius, float blur, Vector2 offset);

}  // namespace platform::ui
