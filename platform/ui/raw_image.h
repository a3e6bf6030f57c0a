#pragma once
// A texture shown as it is, e.g. the picture a video player fills frame by frame. The
// renderer uploads it again whenever its revision changes; with no texture nothing is drawn.

#include <memory>

#include "platform/render/image.h"
#include "platform/ui/graphic.h"

namespace platform::ui {

class RawImage : public Graphic {
  public:
    std::shared_ptr<const render::Image> texture;
};

}  // namespace platform::ui
