#pragma once
// A sprite tinted by its colour. Without a sprite it is a plain shape of its colour (a
// backdrop, a click guard, a panel, a dot): a rectangle, with corners rounded by cornerRadius
// (layout units, antialiased; half the shorter side gives a pill or a disc). The sprite is
// stretched over the rectangle, or fitted inside it keeping its aspect when preserveAspect is
// set; sprites keep square corners.

#include <memory>

#include "platform/render/image.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Image : public Graphic {
  public:
    std::shared_ptr<const render::Image> sprite;
    bool preserveAspect = false;
    float cornerRadius = 0;
};

}  // namespace platform::ui
