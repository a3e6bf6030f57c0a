/*
 * Builds UI pieces in code: labelChild creates its object through placedChild, while roundedShape
 * and softShadow add a graphic to an object the caller already has.
 */
#include "platform/ui/widget_builders.h"

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"

namespace platform::ui {

GameObject& placedChild(GameObject& parent, const char* name, const Rect& rect) {
    GameObject& o = parent.engine().createObject(name, &parent);
    o.addComponent<RectTransform>().place(rect);
    return o;
}

Text& labelChild(GameObject& parent, const char* name, const Rect& rect, int size, Color color) {
    // The string stays empty and the alignment at its default; the caller sets the words through
    // the returned reference.
    auto& text = placedChild(parent, name, rect).addComponent<Text>();
    text.fontSize = size;
    text.color = color;
    return text;
}

Image& roundedShape(GameObject& object, Color color, float radius) {
    auto& image = object.addComponent<Image>();
    image.color = color;
    image.cornerRadius = radius;
    return image;
}

void softShadow(GameObject& object, Color color, float radius, float blur, Vector2 offset) {
    // spread keeps its default of 0, so the shadow has the object's own size before blurring.
    auto& s = object.addComponent<Shadow>();
    s.color = color;
    s.cornerRadius = radius;
    s.blur = blur;
    s.offset = offset;
}

}  // namespace platform::ui
