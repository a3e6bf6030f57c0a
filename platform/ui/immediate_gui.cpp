/*
 * Runs the registered handlers several times per frame and lets each button() call answer
 * according to the pass in progress. A button has no object of its own: its id is its position in
 * the sequence of calls, restarted in every pass. Handlers must therefore issue the same buttons
 * in the same order from press to release, or hotControl_ comes to mean another one.
 */
#include "platform/ui/immediate_gui.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace platform::ui {

ImmediateGui::ImmediateGui(Engine& engine) : engine_(engine) {
    hook_ = engine_.addHook(Phase::Gui, [this] { runPasses(); });
}

ImmediateGui::~ImmediateGui() {
    engine_.removeHook(hook_);
}

ImmediateGui& ImmediateGui::current() {
    return Engine::current().service<ImmediateGui>();
}

ImmediateGui::HandlerId ImmediateGui::addHandler(Component& owner, std::function<void()> onGui) {
    handlers_.push_back({nextId_, Handle<Component>(owner), std::move(onGui)});
    return nextId_++;
}

void ImmediateGui::removeHandler(HandlerId id) {
    // Erasing here would shift the entries a running pass is indexing, so the slot is only
    // emptied; the next runPasses() removes it.
    for (auto& h : handlers_)
        if (h.id == id) h.fn = nullptr;  // swept after the pass
}

void ImmediateGui::runPasses() {
    std::erase_if(handlers_, [](const Handler& h) { return !h.fn || !h.owner; });

    const auto& touches = engine_.input().touches();
    bool began = false, ended = false;
    pointerHeld_ = false;
    for (const auto& t : touches) {
        if (t.fingerId != 0) continue;
        pointer_ = {t.position.x, static_cast<float>(engine_.screen().height) - t.position.y};
        began = t.phase == TouchPhase::Began;
        ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        pointerHeld_ = !ended;
    }

    runPass(GuiEvent::Layout);
    if (began) runPass(GuiEvent::MouseDown);
    if (ended) {
        runPass(GuiEvent::MouseUp);
        hotControl_ = 0;
    }
    // Cleared just before the one pass that fills it, so the list stays readable until the next
    // frame's Repaint.
    drawList_.clear();
    runPass(GuiEvent::Repaint);
    event_ = GuiEvent::None;
}

void ImmediateGui::runPass(GuiEvent event) {
    event_ = event;
    nextControl_ = 0;
    // Handlers added during a pass wait for the next frame.
    std::size_t count = handlers_.size();
    // Indexing survives a handler that adds another: push_back may reallocate the vector, which
    // would invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Handler& h = handlers_[i];
        Component* owner = h.owner.get();
        if (!h.fn || !owner || !owner->isActiveAndEnabled()) continue;
        auto fn = h.fn;  // the handler may remove itself
        try {
            fn();
        } catch (const std::exception& e) {
            // One failing handler is logged and the rest of the pass still runs.
            Log::error(std::string("[ImmediateGui] exception in a GUI handler: ") + e.what());
        }
    }
}

bool ImmediateGui::button(const Rect& rect, std::string_view label) {
    if (event_ == GuiEvent::None) return false;
    int id = ++nextControl_;
    switch (event_) {
        case GuiEvent::MouseDown:
            // Where buttons overlap, the later call wins the press.
            if (rect.contains(pointer_)) hotControl_ = id;
            return false;
        case GuiEvent::MouseUp:
            return hotControl_ == id && rect.contains(pointer_);
        case GuiEvent::Repaint:
            drawList_.push_back({rect, std::string(label),
                                 hotControl_ == id && pointerHeld_ && rect.contains(pointer_)});
            return false;
        default:
            return false;
    }
}

}  // namespace platform::ui
