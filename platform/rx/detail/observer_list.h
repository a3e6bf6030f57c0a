#pragma once
// The observers of a subject, property or dictionary. Notifications are synchronous and an
// observer may subscribe, dispose itself or dispose another while being called, so the list
// is walked by index, removals during a walk are only marked, and the marked entries are swept
// when the outermost walk ends. Nothing is copied per notification.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/disposable.h"
#include "platform/rx/observer.h"

namespace platform::rx::detail {

template <class T>
class ObserverList {
  public:
    // One observer's place in the list, and the disposable that takes it out. The list owns
    // it; whoever disposes holds it only weakly.
    class Registration final : public DisposableState {
      public:
        Registration(ObserverPtr<T> observer, std::weak_ptr<ObserverList> owner)
            : observer_(std::move(observer)), owner_(std::move(owner)) {}
        void dispose() override {
            if (removed_) return;
            removed_ = true;
            if (auto owner = owner_.lock()) owner->removed();
        }
        bool isDisposed() const override { return removed_; }

      private:
        friend class ObserverList;
        ObserverPtr<T> observer_;
        std::weak_ptr<ObserverList> owner_;
        bool removed_ = false;
    };

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    // `self` is this list as owned by its subject (an aliasing pointer into the subject).
    // An observer added during a walk is first called by the next notification.
    Disposable add(ObserverPtr<T> observer, std::weak_ptr<ObserverList> self) {
        auto registration = std::make_shared<Registration>(std::move(observer), std::move(self));
        entries_.push_back(registration);
        ++live_;
        return Disposable(std::move(registration));
    }

    // Calls fn(observer) for each observer present when the walk began, until fn returns
    // false.
    template <class Fn>
    void forEach(Fn&& fn) {
        Walk walk(*this);
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i] || entries_[i]->removed_) continue;
            Registration& r = *entries_[i];  // stays alive: entries are only swept after walks
            if (!fn(*r.observer_)) break;
        }
    }

    // Takes every observer out (after a terminal notification).
    void clear() {
        for (auto& r : entries_)
            r->removed_ = true;
        live_ = 0;
        dirty_ = true;
        sweep();
    }

    bool empty() const { return live_ == 0; }
    std::size_t size() const { return live_; }

  private:
    struct Walk {
        explicit Walk(ObserverList& l) : list(l) { ++list.depth_; }
        ~Walk() {
            if (--list.depth_ == 0) list.sweep();
        }
        ObserverList& list;
    };

    void removed() {
        --live_;
        dirty_ = true;
        sweep();
    }
    void sweep() {
        while (depth_ == 0 && dirty_) {
            dirty_ = false;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i] && !entries_[i]->removed_) std::swap(entries_[kept++], entries_[i]);
            // Dropping an observer may run code that subscribes or disposes here: drop them
            // as if walking (additions go behind, removals are marked for the next round).
            const std::size_t end = entries_.size();
            ++depth_;
            for (std::size_t i = kept; i < end; ++i)
                entries_[i].reset();
            --depth_;
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept),
                           entries_.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }

    std::vector<std::shared_ptr<Registration>> entries_;
    std::size_t live_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace platform::rx::detail
