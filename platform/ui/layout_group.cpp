#include "platform/ui/layout_group.h"

#include <algorithm>

namespace platform::ui {

void LayoutGroup::onEnable() {
    engine().service<LayoutPass>().add(*this);
}

void LayoutGroup::onDisable() {
    engine().service<LayoutPass>().remove(*this);
}

LayoutPass::LayoutPass(Engine& engine) : engine_(engine) {
    // The Gui phase is the last before Render: everything that can add or move children has run.
    hook_ = engine_.addHook(Phase::Gui, [this] { arrangeAll(); });
}

LayoutPass::~LayoutPass() {
    engine_.removeHook(hook_);
}

void LayoutPass::add(LayoutGroup& group) {
    if (std::find(groups_.begin(), groups_.end(), &group) == groups_.end())
        groups_.push_back(&group);
}

void LayoutPass::remove(LayoutGroup& group) {
    std::erase(groups_, &group);
}

void LayoutPass::arrangeAll() {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        groups_[i]->arrange();
}

}  // namespace platform::ui
