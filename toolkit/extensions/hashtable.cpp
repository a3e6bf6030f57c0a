/*
 * Keeps the table as a plain vector of pairs that is searched from the front, so a lookup takes
 * time in proportion to the number of entries. Set and Add check the key's kind before they touch
 * the vector, and neither lets a second equal key in; Remove and Find can therefore stop at the
 * first match.
 */
#include "toolkit/extensions/hashtable.h"

#include <charconv>

#include "toolkit/extensions/errors.h"

namespace Corvane::Extensions {

using platform::json::Kind;

namespace {

void checkKey(const platform::json::Value& key) {
    switch (key.kind()) {
        case Kind::Null:
            throw ArgumentException("a hash table key must not be null");
        case Kind::Array:
        case Kind::Object:
            throw ArgumentException("a hash table key must be a string, number or bool");
        default:
            return;
    }
}

template <class Number>
std::string numberText(Number n) {
    // Room for the longest results: 20 characters for a 64-bit integer and 24 for a double in its
    // shortest exact form. to_chars ignores the locale and writes 1.0 as "1", the same text as the
    // integer 1.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    return std::string(buffer, result.ptr);
}

}  // namespace

Hashtable::Hashtable(std::initializer_list<Entry> entries) {
    // Going through Set lets a repeated key in the list replace the earlier value instead of
    // throwing.
    for (const auto& [key, value] : entries)
        Set(key, value);
}

void Hashtable::Set(Value key, Value value) {
    checkKey(key);
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
}

void Hashtable::Add(Value key, Value value) {
    checkKey(key);
    if (ContainsKey(key))
        throw ArgumentException("the key is already in the hash table: " + KeyText(key));
    entries_.emplace_back(std::move(key), std::move(value));
}

bool Hashtable::Remove(const Value& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// The pointer leads into the vector, so adding or removing entries can invalidate it.
const platform::json::Value* Hashtable::Find(const Value& key) const {
    for (const auto& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

std::string KeyText(const platform::json::Value& key) {
    switch (key.kind()) {
        case Kind::String:
            return key.asString();
        case Kind::Integer:
            return numberText(key.asInteger());
        case Kind::Double:
            return numberText(key.asDouble());
        case Kind::Float:
            return numberText(key.asFloat());
        case Kind::Bool:
            return key.asBool() ? "True" : "False";
        default:
            return std::string(platform::json::kindName(key.kind()));
    }
}

}  // namespace Corvane::Extensions
