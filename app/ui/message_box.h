#pragma once
// The modal message dialog: a title, a body and either one OK button or a Yes/No pair. It
// opens by scaling from a flat wide line (2, 0) to full size over 0.3 s and closes the same
// way backwards; the handler runs only once it has closed, so it may open the next dialog.
// Only the first button pressed counts: taps during the closing tween are ignored. A dialog
// shown while another is closing waits until that one has closed and its handler has run,
// then opens and answers for itself; shown while one is open, it replaces it.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/engine/object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "toolkit/utils/unique_component.h"

namespace Pallix {

class MessageBox : public Corvane::Runtime::Utils::UniqueComponent<MessageBox> {
  public:
    enum class Selected : std::int32_t { Yes = 0, No = 1, Ok = 2 };
    using EventHandler = std::function<void(Selected)>;

    static constexpr float OpenCloseSeconds = 0.3f;

    // Widgets of the dialog, set up by the scene (see templates.h).
    platform::Handle<platform::ui::Text> Caption;
    platform::Handle<platform::ui::Text> Message;
    platform::Handle<platform::ui::Button> OK;
    platform::Handle<platform::ui::Button> Yes;
    platform::Handle<platform::ui::Button> No;

    const EventHandler& Handler() const { return handler_; }
    void Handler(EventHandler handler) { handler_ = std::move(handler); }

    void show(const std::string& caption, const std::string& message, EventHandler handler,
              bool yesno);
    void confirm(const std::string& caption, const std::string& message, EventHandler handler);
    void yesNo(const std::string& caption, const std::string& message, EventHandler handler);
    void hide(Selected selected);

  protected:
    void start() override;

  private:
    struct Waiting {
        std::string caption;
        std::string message;
        EventHandler handler;
        bool yesno;
    };
    void open(Waiting dialog);
    void closed(Selected selected, EventHandler handler);

    EventHandler handler_;
    bool shown_ = false;           // show() ran before start(): the first dialog must stay up
    bool closing_ = false;         // a button was pressed; further taps wait for the next show()
    std::deque<Waiting> waiting_;  // shown while closing, in order
};

}  // namespace Pallix
