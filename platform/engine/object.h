#pragma once
// Engine objects and the handles other code holds on them. The engine owns every object;
// a Handle reads as null once its object has been destroyed.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform {

class Object;

namespace detail {
// Shared between an object and its handles; outlives the object while handles remain.
// Main-thread only, so the count is a plain integer.
struct LifeCell {
    Object* target;
    std::uint32_t refs;
};
}  // namespace detail

class Object {
  public:
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

  private:
    template <class>
    friend class Handle;
    detail::LifeCell* lifeCell();
    detail::LifeCell* cell_ = nullptr;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {
        if (object) {
            cell_ = static_cast<Object*>(object)->lifeCell();
            ++cell_->refs;
        }
    }
    Handle(T& object) : Handle(&object) {}
    Handle(const Handle& o) : cell_(o.cell_) {
        if (cell_) ++cell_->refs;
    }
    Handle(Handle&& o) noexcept : cell_(std::exchange(o.cell_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& o) : Handle(o.get()) {}
    Handle& operator=(Handle o) noexcept {
        std::swap(cell_, o.cell_);
        return *this;
    }
    ~Handle() { reset(); }

    void reset() {
        if (!cell_) return;
        if (--cell_->refs == 0 && cell_->target == nullptr) delete cell_;
        cell_ = nullptr;
    }

    T* get() const { return cell_ && cell_->target ? static_cast<T*>(cell_->target) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return get() == o.get();
    }
    bool operator==(const T* p) const { return get() == p; }

  private:
    detail::LifeCell* cell_ = nullptr;
};

}  // namespace platform
