#pragma once
// An untyped hash table: keys and values of any JSON kind, as request data is assembled
// before it is written. Keys are compared by kind and content (1 and 1.0 are two keys). The
// order of the entries is kept, but callers must not rely on it.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/value.h"

namespace Corvane::Extensions {

class Hashtable {
  public:
    using Value = platform::json::Value;
    using Entry = std::pair<Value, Value>;

    Hashtable() = default;
    Hashtable(std::initializer_list<Entry> entries);

    // Assignment: replaces the value of an existing key or adds the entry. A null, array or
    // object key is an ArgumentException.
    void Set(Value key, Value value);
    // Adds an entry; an existing key is an ArgumentException.
    void Add(Value key, Value value);
    bool Remove(const Value& key);

    // The value of `key`, or nullptr when there is none.
    const Value* Find(const Value& key) const;
    bool ContainsKey(const Value& key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return entries_.size(); }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
};

// A key's text form: a string as it is, numbers in decimal, bools as True and False.
std::string KeyText(const platform::json::Value& key);

}  // namespace Corvane::Extensions
