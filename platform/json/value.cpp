#include "platform/json/value.h"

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

Value& Object::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return *existing;
    }
    members_.push_back(Member{std::move(key), std::move(value)});
    return members_.back().value;
}

bool Object::erase(std::string_view key) {
    for (auto it = members_.begin(); it != members_.end(); ++it) {
        if (it->key == key) {
            members_.erase(it);
            return true;
        }
    }
    return false;
}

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

Value::Value(const Version& version) : data_(version.toString()) {}

namespace {

[[noreturn]] void wrongKind(Kind wanted, Kind held) {
    throw TypeError("JSON value is " + std::string(kindName(held)) + ", not " +
                    std::string(kindName(wanted)));
}

template <class T, class Variant>
auto& held(Variant& data, Kind wanted) {
    if (auto* p = std::get_if<T>(&data)) return *p;
    wrongKind(wanted, static_cast<Kind>(data.index()));
}

}  // namespace

bool Value::asBool() const {
    return held<bool>(data_, Kind::Bool);
}
std::int64_t Value::asInteger() const {
    return held<std::int64_t>(data_, Kind::Integer);
}
double Value::asDouble() const {
    return held<double>(data_, Kind::Double);
}
float Value::asFloat() const {
    return held<float>(data_, Kind::Float);
}
const std::string& Value::asString() const {
    return held<std::string>(data_, Kind::String);
}
std::string& Value::asString() {
    return held<std::string>(data_, Kind::String);
}
const Array& Value::asArray() const {
    return held<Array>(data_, Kind::Array);
}
Array& Value::asArray() {
    return held<Array>(data_, Kind::Array);
}
const Object& Value::asObject() const {
    return held<Object>(data_, Kind::Object);
}
Object& Value::asObject() {
    return held<Object>(data_, Kind::Object);
}

}  // namespace platform::json
