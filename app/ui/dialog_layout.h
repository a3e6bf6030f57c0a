#pragma once
// Fits the message dialog to its texts every frame it is up: the caption band shows only
// with a caption, the body is as tall as its lines, the buttons sit beneath it, and the panel,
// whose pivot is its centre, grows or shrinks about the middle of the screen.
#include <vector>

#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "toolkit/behaviour.h"

namespace Pallix {

class DialogLayout : public Corvane::Runtime::MyBehaviour {
  public:
    static constexpr float Width = 920;
    static constexpr float CornerRadius = 44;
    static constexpr float BandHeight = 132;
    static constexpr float Gap = 52;            // band to body, body to buttons
    static constexpr float TopPadding = 64;     // above the body when there is no caption
    static constexpr float MinBodyHeight = 76;  // one line still gets some air
    static constexpr float ButtonHeight = 124;
    static constexpr float BottomPadding = 52;
    static constexpr float BodyInset = 44;  // left and right of the body

    platform::Handle<platform::GameObject> Band;
    platform::Handle<platform::ui::Text> Caption;
    platform::Handle<platform::ui::Text> Message;
    // The buttons' row: each keeps its x and width, and takes the row's y.
    std::vector<platform::Handle<platform::ui::RectTransform>> Buttons;

    // Lays the dialog out for its current texts now.
    void fit();

  protected:
    void update() override { fit(); }
};

}  // namespace Pallix
