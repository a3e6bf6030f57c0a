#pragma once
// Thin bases for components that drive a UI widget on their own scene object: UIButton calls
// onClick() for each click of its button, UIText reads and writes its text widget.

#include <stdexcept>
#include <string>

#include "platform/rx/disposable.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "toolkit/behaviour.h"

namespace Corvane::Runtime::UI {

template <class T>
class UIComponent : public MyBehaviour {
  public:
    T* Self() const { return self_; }

  protected:
    void awake() override { self_ = gameObject().template getComponent<T>(); }

  private:
    T* self_ = nullptr;
};

class UIButton : public UIComponent<platform::ui::Button> {
  protected:
    virtual void onClick() = 0;
    void start() override {
        if (!Self()) throw std::logic_error("UIButton '" + Name() + "' has no button widget");
        Self()->onClick().subscribe([this](const platform::rx::Unit&) { onClick(); }).addTo(*this);
    }
};

class UIText : public UIComponent<platform::ui::Text> {
  public:
    const std::string& Text() const { return widget().text; }
    void Text(std::string text) { widget().text = std::move(text); }

  private:
    platform::ui::Text& widget() const {
        if (!Self()) throw std::logic_error("UIText '" + Name() + "' has no text widget");
        return *Self();
    }
};

}  // namespace Corvane::Runtime::UI
