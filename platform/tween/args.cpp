/*
 * Keeps a tween's settings in a flat list searched from the front, which preserves the order given
 * and holds each key once.
 */
#include "platform/tween/args.h"

namespace platform::tween {

// Goes through set so that repeats merge: x=1, y=2, x=3 becomes x=3, y=2.
Args::Args(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries)
        set(key, value);
}

Args& Args::set(std::string key, ArgValue value) {
    for (auto& entry : entries_)
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
}

// The pointer refers into the list, so a later set that adds a key can invalidate it. Null means
// the key wasn't given.
const ArgValue* Args::find(std::string_view key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

}  // namespace platform::tween
