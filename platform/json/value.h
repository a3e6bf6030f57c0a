#pragma once
// The JSON value model: null, bool, 64-bit integer, double, float, string, array and object.
//
// An object keeps its members in document order. Putting a key that is already there keeps the
// member where it first stood and gives it the new value, as assigning into a map would; so a
// document that repeats a member name keeps the first position and the last value.
// Values own their children: copying a value copies the whole tree, moving it is cheap.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform::json {

class Value;
class Version;
struct Member;
using Array = std::vector<Value>;

enum class Kind : std::uint8_t { Null, Bool, Integer, Double, Float, String, Array, Object };

// "null", "bool", "integer", "double", "float", "string", "array", "object".
std::string_view kindName(Kind kind);

// Asking a value for a kind it does not hold.
class TypeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Object {
  public:
    using iterator = std::vector<Member>::iterator;
    using const_iterator = std::vector<Member>::const_iterator;

    // Declared here and defined below, where Member is complete (clang insists).
    Object() noexcept;
    Object(const Object& other);
    Object(Object&& other) noexcept;
    Object& operator=(const Object& other);
    Object& operator=(Object&& other) noexcept;
    ~Object();

    // Repeated keys collapse: first position, last value.
    explicit Object(std::vector<Member> members);
    Object(std::initializer_list<Member> members);

    std::size_t size() const;
    bool empty() const;
    void reserve(std::size_t count);

    // Members in order. Change values freely through these; change keys only with renameKeys,
    // which keeps them distinct.
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;

    // The value of `key`, or nullptr when there is no such member.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const;

    // Assignment: replaces the value of an existing member in place, or appends a new one.
    Value& set(std::string key, Value value);
    bool erase(std::string_view key);

    // Applies rename(std::string& key) to every key, then collapses keys that became equal
    // (first position, last value).
    template <class Rename>
    void renameKeys(Rename&& rename);

    friend bool operator==(const Object& a, const Object& b);  // same members, same order

  private:
    void collapseRepeatedKeys();

    std::vector<Member> members_;
};

class Value {
  public:
    Value() noexcept = default;  // null
    Value(std::nullptr_t) noexcept {}
    Value(bool b) noexcept : data_(b) {}
    // Every integer type is stored as a 64-bit signed integer (unsigned values above its range
    // wrap, as a cast would). Characters are not integers here: pass a string.
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char> && !std::same_as<I, char8_t> &&
             !std::same_as<I, char16_t> && !std::same_as<I, char32_t> && !std::same_as<I, wchar_t>)
        Value(I i)
    noexcept : data_(static_cast<std::int64_t>(i)) {}
    Value(double d) noexcept : data_(d) {}
    Value(float f) noexcept : data_(f) {}
    Value(std::string s) noexcept : data_(std::move(s)) {}
    Value(std::string_view s) : data_(std::string(s)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(Array a) noexcept : data_(std::move(a)) {}
    Value(Object o) noexcept : data_(std::move(o)) {}
    // A version goes on the wire as its text form.
    Value(const Version& version);
    // Enumeration values go on the wire as their name (or number, where the protocol says so):
    // the caller picks which, so an enum never turns into a number by accident.
    template <class E>
    requires std::is_enum_v<E> Value(E)
    = delete;

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInteger() const { return kind() == Kind::Integer; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isFloat() const { return kind() == Kind::Float; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // The held value; TypeError when the value holds another kind.
    bool asBool() const;
    std::int64_t asInteger() const;
    double asDouble() const;
    float asFloat() const;
    const std::string& asString() const;
    std::string& asString();
    const Array& asArray() const;
    Array& asArray();
    const Object& asObject() const;
    Object& asObject();

    // The held value, or nullptr when the value holds another kind.
    const std::string* ifString() const { return std::get_if<std::string>(&data_); }
    const Array* ifArray() const { return std::get_if<Array>(&data_); }
    Array* ifArray() { return std::get_if<Array>(&data_); }
    const Object* ifObject() const { return std::get_if<Object>(&data_); }
    Object* ifObject() { return std::get_if<Object>(&data_); }

    // Same kind and equal content; an integer never equals a double.
    friend bool operator==(const Value& a, const Value& b) = default;

  private:
    // The order of the alternatives is the order of Kind.
    std::variant<std::nullptr_t, bool, std::int64_t, double, float, std::string, Array, Object>
        data_{nullptr};
};

struct Member {
    std::string key;
    Value value;

    friend bool operator==(const Member& a, const Member& b) = default;
};

// Defined here, where Member is complete.
inline Object::Object() noexcept = default;
inline Object::Object(const Object& other) = default;
inline Object::Object(Object&& other) noexcept = default;
inline Object& Object::operator=(const Object& other) = default;
inline Object& Object::operator=(Object&& other) noexcept = default;
inline Object::~Object() = default;
inline std::size_t Object::size() const {
    return members_.size();
}
inline bool Object::empty() const {
    return members_.empty();
}
inline void Object::reserve(std::size_t count) {
    members_.reserve(count);
}
inline Object::iterator Object::begin() {
    return members_.begin();
}
inline Object::iterator Object::end() {
    return members_.end();
}
inline Object::const_iterator Object::begin() const {
    return members_.begin();
}
inline Object::const_iterator Object::end() const {
    return members_.end();
}
inline bool Object::contains(std::string_view key) const {
    return find(key) != nullptr;
}

template <class Rename>
void Object::renameKeys(Rename&& rename) {
    for (auto& member : members_)
        rename(member.key);
    collapseRepeatedKeys();
}

}  // namespace platform::json
