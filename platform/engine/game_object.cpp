/*
 * Keeps the object tree and the active state of its nodes consistent. An object sits in exactly
 * one ordered list, its parent's children or the engine's roots, and setParent moves it between
 * them. Changes to the active flag or the parent end in refreshActiveInHierarchy, which recomputes
 * the cached state, wakes or disables components through the engine, and then walks down to the
 * children.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    // The parent's cached flag already covers all ancestors, so one level is enough. An object
    // that is itself active below an inactive parent comes out inactive.
    bool now = activeSelf_ && !awaitingBatch_ && (!parent_ || parent_->activeInHierarchy_);
    if (destroyPending_ && now && !activeInHierarchy_) return;  // never wake what is going away
    // Children depend on this object only through the cached flag, so when it does not change the
    // whole subtree can be skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: callbacks may add components or children while we walk.
    if (now) {
        // The flag is read again on each turn because a callback may switch the object off. The
        // nested refresh has then dealt with the components, and this walk must not wake the rest.
        for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i)
            engine_.wakeComponent(*components_[i]);
    } else {
        for (std::size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
            engine_.stopRoutinesOf(*components_[i]);
            engine_.disableComponent(*components_[i]);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->refreshActiveInHierarchy();
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    // A component added to an object that is going away is still owned by it, but is marked at
    // once, so it is never woken here and getComponent passes over it.
    if (destroyPending_) {
        c.destroyPending_ = true;
        return;
    }
    if (activeInHierarchy_) engine_.wakeComponent(c);
}

// Leaves the object in no list at all, so the caller has to put it into a new one, as setParent
// does.
void GameObject::detachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        parent_ = nullptr;
    } else {
        engine_.unregisterRoot(*this);
    }
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so making an object its own parent is refused too.
    // It runs before anything is changed, so a throw leaves the tree as it was.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this)
            throw std::invalid_argument("setParent: an object cannot be its own ancestor");
    // World values depend on the ancestors, so they must be read before the object is detached.
    Vector3 worldPos = transform_.position();
    Quaternion worldRot = transform_.rotation();
    Vector3 worldScale = transform_.lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        engine_.registerRoot(*this);
    if (worldPositionStays) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3{1, 1, 1};
        // A world scale of 6 below a parent scale of 2 gives a local scale of 3; a parent scale of
        // 0 gives 0 instead of a division by zero.
        auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
        transform_.setLocalScale(
            {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    refreshActiveInHierarchy();
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_.rootObjects();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_.roots_;
    auto it = std::find(list.begin(), list.end(), this);
    list.erase(it);
    // Clamped after the erase, so the size counts only the other siblings. In a list of three,
    // index 9 becomes 2, which is the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::markDontDestroyOnLoad() {
    root()->dontDestroyOnLoad_ = true;
}

GameObject::ListenerId GameObject::addDestroyListener(std::function<void()> listener) {
    static ListenerId next = 1;
    destroyListeners_.push_back({next, std::move(listener)});
    return next++;
}

void GameObject::removeDestroyListener(ListenerId id) {
    if (notifyingDestroy_) {  // the notification loop is walking the list: blank the entry
        for (auto& l : destroyListeners_)
            if (l.id == id) l.fn = nullptr;
        return;
    }
    std::erase_if(destroyListeners_, [id](const Listener& l) { return l.id == id; });
}

}  // namespace platform
