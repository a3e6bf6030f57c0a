/*
 * Implements the tagged union behind a JSON value and the ordered member list behind an object.
 * The kind tag says which union member is alive, so copying, destroying, comparing and reading a
 * value all go by it first. Objects are searched from front to back; their constructors collapse
 * repeated keys, so a lookup can stop at the first match. Values nest through arrays and objects,
 * which makes copying and comparing recursive.
 */
#include "platform/json/value.h"

#include <bit>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/json/version.h"

namespace platform::json {

std::string_view kindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Integer:
            return "integer";
        case Kind::Double:
            return "double";
        case Kind::Float:
            return "float";
        case Kind::String:
            return "string";
        case Kind::Array:
            return "array";
        case Kind::Object:
            return "object";
    }
    return "unknown";
}

// ---- Object ----

Object::Object(std::vector<Member> members) : members_(std::move(members)) {
    collapseRepeatedKeys();
}

Object::Object(std::initializer_list<Member> members) : members_(members) {
    collapseRepeatedKeys();
}

const Value* Object::find(std::string_view key) const {
    for (const auto& member : members_)
        if (member.key == key) return &member.value;
    return nullptr;
}

Value* Object::find(std::string_view key) {
    for (auto& member : members_)
        if (member.key == key) return &member.value;
    return nullptr;
}

// The returned reference points into the member vector: a later append may reallocate it and an
// erase may shift it, so it should not be kept across either.
Value& Object::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    members_.push_back(Member{std::move(key), std::move(value)});
    return members_.back().value;
}

// Later members move down one place, so the order of the rest is kept.
bool Object::erase(std::string_view key) {
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->key == key) {
            members_.erase(it);
            return true;
        }
    }
    return false;
}

// Compacts in place: [0, kept) holds the distinct members found so far, and kept never passes i.
// With a=1, b=2, a=3, the third member finds slot 0, gives it the value 3 and leaves kept at 2, so
// the tail from index 2 is dropped.
void Object::collapseRepeatedKeys() {
    const std::size_t count = members_.size();
    if (count < 2) return;
    // Answers hold small objects, where comparing pairs is cheapest; a hash index keeps a
    // document with thousands of members from taking quadratic time.
    constexpr std::size_t kPairwiseLimit = 16;
    std::size_t kept = 0;
    if (count <= kPairwiseLimit) {
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t j = 0;
            while (j < kept && members_[j].key != members_[i].key)
                ++j;
            if (j < kept) {
                members_[j].value = std::move(members_[i].value);
            } else {
                // Skips moving a member onto itself, which could lose its key: a string's content
                // is unspecified after a self-move.
                if (kept != i) members_[kept] = std::move(members_[i]);
                ++kept;
            }
        }
    } else {
        // Views into keys already placed at [0, kept): later moves never touch those slots.
        std::unordered_map<std::string_view, std::size_t> index;
        index.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            auto found = index.find(members_[i].key);
            if (found != index.end()) {
                members_[found->second].value = std::move(members_[i].value);
            } else {
                if (kept != i) members_[kept] = std::move(members_[i]);
                // The view must be taken from the new slot, after the move. A short string keeps
                // its characters inside the string object, so a view of the old slot would not
                // follow the key.
                index.emplace(members_[kept].key, kept);
                ++kept;
            }
        }
    }
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(kept), members_.end());
}

bool operator==(const Object& a, const Object& b) {
    return a.members_ == b.members_;
}

// ---- Value ----

Value::Value(const Version& version) : string_(version.toString()), kind_(Kind::String) {}

// If copying the content throws, the destructor does not run for this unfinished value, so setting
// the tag before the union member exists cannot lead to a bogus release.
Value::Value(const Value& other) : kind_(other.kind_) {
    switch (kind_) {
        case Kind::Null:
        case Kind::Bool:
        case Kind::Integer:
        case Kind::Double:
        case Kind::Float:
            bits_ = other.bits_;
            break;
        case Kind::String:
            // No string lives in the union yet, so it has to be constructed; assigning to it would
            // be undefined behaviour.
            std::construct_at(&string_, other.string_);
            break;
        case Kind::Array:
            std::construct_at(&array_, other.array_);
            break;
        case Kind::Object:
            std::construct_at(&object_, other.object_);
            break;
    }
}

Value& Value::operator=(const Value& other) {
    // Copied first: a failed copy leaves this value as it was, and `other` may be part of it.
    Value copy(other);
    // Picks the move assignment, which releases the old content and cannot throw.
    return *this = std::move(copy);
}

void Value::release() noexcept {
    switch (kind_) {
        case Kind::String:
            std::destroy_at(&string_);
            break;
        case Kind::Array:
            std::destroy_at(&array_);
            break;
        case Kind::Object:
            std::destroy_at(&object_);
            break;
        default:
            break;
    }
    // Keeps a later destructor or assignment from destroying the content twice. No union member is
    // alive now, so the caller must build a new one or let the value end.
    kind_ = Kind::Null;
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
        case Kind::Integer:
            return a.bits_ == b.bits_;
        case Kind::Double:  // as numbers: 0.0 equals -0.0, NaN equals nothing
            return a.asDouble() == b.asDouble();
        case Kind::Float:
            return a.asFloat() == b.asFloat();
        case Kind::String:
            return a.string_ == b.string_;
        case Kind::Array:
            return a.array_ == b.array_;
        case Kind::Object:
            return a.object_ == b.object_;
    }
    return false;
}

namespace {

// Takes the wanted kind first, though the message names the held one first: "JSON value is double,
// not integer".
[[noreturn]] void wrongKind(Kind wanted, Kind held) {
    throw TypeError("JSON value is " + std::string(kindName(held)) + ", not " +
                    std::string(kindName(wanted)));
}

}  // namespace

bool Value::asBool() const {
    if (kind_ != Kind::Bool) wrongKind(Kind::Bool, kind_);
    return bits_ != 0;
}
std::int64_t Value::asInteger() const {
    if (kind_ != Kind::Integer) wrongKind(Kind::Integer, kind_);
    // Undoes the constructor's cast modulo 2^64: -1 is stored with all 64 bits set and comes back
    // as -1.
    return static_cast<std::int64_t>(bits_);
}
double Value::asDouble() const {
    // No conversion between number kinds: an integer or a float is refused here too, so callers
    // that accept several kinds must check the kind first.
    if (kind_ != Kind::Double) wrongKind(Kind::Double, kind_);
    return std::bit_cast<double>(bits_);
}
float Value::asFloat() const {
    if (kind_ != Kind::Float) wrongKind(Kind::Float, kind_);
    // The constructor widened the 32-bit pattern with zeros, so the low half is the whole float:
    // 1.5f is held as 0x3FC00000.
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
}
const std::string& Value::asString() const {
    if (kind_ != Kind::String) wrongKind(Kind::String, kind_);
    return string_;
}
std::string& Value::asString() {
    if (kind_ != Kind::String) wrongKind(Kind::String, kind_);
    return string_;
}
const Array& Value::asArray() const {
    if (kind_ != Kind::Array) wrongKind(Kind::Array, kind_);
    return array_;
}
Array& Value::asArray() {
    if (kind_ != Kind::Array) wrongKind(Kind::Array, kind_);
    return array_;
}
const Object& Value::asObject() const {
    if (kind_ != Kind::Object) wrongKind(Kind::Object, kind_);
    return object_;
}
// The reference lasts only while this value keeps its object; assigning to the value may destroy
// what it refers to.
Object& Value::asObject() {
    if (kind_ != Kind::Object) wrongKind(Kind::Object, kind_);
    return object_;
}

}  // namespace platform::json
