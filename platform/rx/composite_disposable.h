#pragma once
// CompositeDisposable: a bag of disposables disposed together. Copies share one bag. Once the
// bag is disposed, whatever is added to it is disposed at once.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/rx/disposable.h"

namespace platform::rx {

class CompositeDisposable {
  public:
    CompositeDisposable() : state_(std::make_shared<State>()) {}

    void add(const Disposable& item) const { state_->add(item); }
    // Takes `item` out of the bag and disposes it; false when it was not in the bag.
    bool remove(const Disposable& item) const { return state_->remove(item); }
    // Disposes everything in the bag; the bag stays usable.
    void clear() const { state_->clear(); }
    void dispose() const { state_->dispose(); }
    bool isDisposed() const { return state_->isDisposed(); }
    std::size_t count() const { return state_->count(); }
    // The bag as one disposable, to put it in another bag or bind it to a scene object.
    Disposable asDisposable() const { return Disposable(state_); }

  private:
    class State final : public detail::UserDisposable {
      public:
        void add(const Disposable& item) {
            if (!item) return;
            if (isDisposed()) {
                item.dispose();
                return;
            }
            items_.push_back(item);
        }
        bool remove(const Disposable& item) {
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (items_[i] == item) {
                    Disposable found = items_[i];
                    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
                    found.dispose();
                    return true;
                }
            }
            return false;
        }
        void clear() {
            // Move out first: disposing one item may add to or remove from this bag.
            auto items = std::move(items_);
            items_.clear();
            for (auto& item : items)
                item.dispose();
        }
        std::size_t count() const { return items_.size(); }

      protected:
        void disposeCore() override { clear(); }

      private:
        std::vector<Disposable> items_;
    };

    std::shared_ptr<State> state_;
};

inline const Disposable& Disposable::addTo(const CompositeDisposable& bag) const {
    bag.add(*this);
    return *this;
}

}  // namespace platform::rx
