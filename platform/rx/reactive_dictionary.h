#pragma once
// ReactiveDictionary<K, V>: a map (ordered by key) that announces its changes: add, replace,
// remove, reset (clear) and count changes. Adding a key that is already there throws
// DuplicateKeyException and changes nothing. Copies share one dictionary;
// ReadOnlyReactiveDictionary is the view without the mutators. Disposing the dictionary
// completes its event streams.

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/rx/exceptions.h"
#include "platform/rx/subject.h"

namespace platform::rx {

template <class K, class V>
struct DictionaryAddEvent {
    K key;
    V value;
    friend bool operator==(const DictionaryAddEvent&, const DictionaryAddEvent&) = default;
};
template <class K, class V>
struct DictionaryReplaceEvent {
    K key;
    V oldValue;
    V newValue;
    friend bool operator==(const DictionaryReplaceEvent&, const DictionaryReplaceEvent&) = default;
};
template <class K, class V>
struct DictionaryRemoveEvent {
    K key;
    V value;
    friend bool operator==(const DictionaryRemoveEvent&, const DictionaryRemoveEvent&) = default;
};

namespace detail {
template <class K, class V>
struct DictionaryCore {
    std::map<K, V> items;
    Subject<DictionaryAddEvent<K, V>> added;
    Subject<DictionaryReplaceEvent<K, V>> replaced;
    Subject<DictionaryRemoveEvent<K, V>> removed;
    Subject<Unit> reset;
    Subject<std::size_t> countChanged;
    bool disposed = false;
};
}  // namespace detail

template <class K, class V>
class ReadOnlyReactiveDictionary {
  public:
    std::size_t count() const { return core_->items.size(); }
    bool containsKey(const K& key) const { return core_->items.count(key) > 0; }
    // The value under `key`, or nullptr.
    const V* find(const K& key) const {
        auto it = core_->items.find(key);
        return it == core_->items.end() ? nullptr : &it->second;
    }
    bool tryGetValue(const K& key, V& out) const {
        const V* v = find(key);
        if (v) out = *v;
        return v != nullptr;
    }
    // Throws std::out_of_range when `key` is absent.
    const V& at(const K& key) const { return core_->items.at(key); }
    const std::map<K, V>& items() const { return core_->items; }

    Observable<DictionaryAddEvent<K, V>> observeAdd() const { return core_->added; }
    Observable<DictionaryReplaceEvent<K, V>> observeReplace() const { return core_->replaced; }
    Observable<DictionaryRemoveEvent<K, V>> observeRemove() const { return core_->removed; }
    Observable<Unit> observeReset() const { return core_->reset; }
    Observable<std::size_t> observeCountChanged() const { return core_->countChanged; }

  protected:
    ReadOnlyReactiveDictionary() : core_(std::make_shared<detail::DictionaryCore<K, V>>()) {}

    std::shared_ptr<detail::DictionaryCore<K, V>> core_;
};

template <class K, class V>
class ReactiveDictionary : public ReadOnlyReactiveDictionary<K, V> {
  public:
    ReactiveDictionary() = default;

    void add(K key, V value) const {
        auto core = this->core_;  // a subscriber may drop the last handle
        auto [it, inserted] = core->items.try_emplace(std::move(key), std::move(value));
        if (!inserted) throw DuplicateKeyException{};
        if (core->disposed) return;
        core->added.onNext({it->first, it->second});
        core->countChanged.onNext(core->items.size());
    }
    // Replaces the value under `key` (a replace event, even for an equal value), or adds it.
    void set(const K& key, V value) const {
        auto core = this->core_;
        auto it = core->items.find(key);
        if (it == core->items.end()) {
            add(key, std::move(value));
            return;
        }
        V old = std::exchange(it->second, std::move(value));
        if (core->disposed) return;
        core->replaced.onNext({key, std::move(old), it->second});
    }
    // False when `key` was absent.
    bool remove(const K& key) const {
        auto core = this->core_;
        auto it = core->items.find(key);
        if (it == core->items.end()) return false;
        DictionaryRemoveEvent<K, V> event{it->first, std::move(it->second)};
        core->items.erase(it);
        if (core->disposed) return true;
        core->removed.onNext(event);
        core->countChanged.onNext(core->items.size());
        return true;
    }
    void clear() const {
        auto core = this->core_;
        const std::size_t before = core->items.size();
        core->items.clear();
        if (core->disposed) return;
        core->reset.onNext();
        if (before > 0) core->countChanged.onNext(0);
    }

    void dispose() const {
        auto core = this->core_;
        if (core->disposed) return;
        core->disposed = true;
        core->added.onCompleted();
        core->replaced.onCompleted();
        core->removed.onCompleted();
        core->reset.onCompleted();
        core->countChanged.onCompleted();
    }
};

}  // namespace platform::rx
