#pragma once
// A sprite tinted by its colour. Without a sprite it is a plain rectangle of its colour
// (a backdrop, a click guard). The sprite is stretched over the rectangle, or fitted inside
// it keeping its aspect when preserveAspect is set.

#include <memory>

#include "platform/render/image.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class Image : public Graphic {
  public:
    std::shared_ptr<const render::Image> sprite;
    bool preserveAspect = false;
};

}  // namespace platform::ui
