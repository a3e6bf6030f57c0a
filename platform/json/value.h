#pragma once
// The JSON value model: null, bool, 64-bit integer, double, float, string, array and object.
//
// An object keeps its members in document order. Putting a key that is already there keeps the
// member where it first stood and gives it the new value, as assigning into a map would; so a
// document that repeats a member name keeps the first position and the last value.
// Values own their children: copying a value copies the whole tree, moving it is cheap.

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::json {

class Value;
class Version;
struct Member;
namespace detail {
struct ReaderAccess;  // the reader's way to hand over members it has made distinct
}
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
    friend struct detail::ReaderAccess;

    void collapseRepeatedKeys();

    std::vector<Member> members_;
};

class Value {
  public:
    Value() noexcept : bits_(0) {}  // null
    Value(std::nullptr_t) noexcept : bits_(0) {}
    Value(bool b) noexcept : bits_(b ? 1 : 0), kind_(Kind::Bool) {}
    // Every integer type is stored as a 64-bit signed integer (unsigned values above its range
    // wrap, as a cast would). Characters are not integers here: pass a string.
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char> && !std::same_as<I, char8_t> &&
             !std::same_as<I, char16_t> && !std::same_as<I, char32_t> && !std::same_as<I, wchar_t>)
        Value(I i)
    noexcept
        : bits_(static_cast<std::uint64_t>(static_cast<std::int64_t>(i))), kind_(Kind::Integer) {}
    Value(double d) noexcept : bits_(std::bit_cast<std::uint64_t>(d)), kind_(Kind::Double) {}
    Value(float f) noexcept : bits_(std::bit_cast<std::uint32_t>(f)), kind_(Kind::Float) {}
    Value(std::string s) noexcept : string_(std::move(s)), kind_(Kind::String) {}
    Value(std::string_view s) : string_(s), kind_(Kind::String) {}
    Value(const char* s) : string_(s), kind_(Kind::String) {}
    Value(Array a) noexcept : array_(std::move(a)), kind_(Kind::Array) {}
    Value(Object o) noexcept : object_(std::move(o)), kind_(Kind::Object) {}
    // A version goes on the wire as its text form.
    Value(const Version& version);
    // Enumeration values go on the wire as their name (or number, where the protocol says so):
    // the caller picks which, so an enum never turns into a number by accident.
    template <class E>
    requires std::is_enum_v<E> Value(E)
    = delete;

    // A moved-from value keeps its kind and holds an empty string or container, as a
    // moved-from string or vector would.
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInteger() const { return kind_ == Kind::Integer; }
    bool isDouble() const { return kind_ == Kind::Double; }
    bool isFloat() const { return kind_ == Kind::Float; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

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
    const std::string* ifString() const { return isString() ? &string_ : nullptr; }
    const Array* ifArray() const { return isArray() ? &array_ : nullptr; }
    Array* ifArray() { return isArray() ? &array_ : nullptr; }
    const Object* ifObject() const { return isObject() ? &object_ : nullptr; }
    Object* ifObject() { return isObject() ? &object_ : nullptr; }

    // Same kind and equal content; an integer never equals a double.
    friend bool operator==(const Value& a, const Value& b);

  private:
    // Kinds from String on own memory; the ones before them are plain bits.
    bool ownsMemory() const { return kind_ >= Kind::String; }
    // Takes over what `other` holds; this value holds nothing yet.
    void moveFrom(Value&& other) noexcept;
    // Ends the life of what this value holds, which owns memory.
    void release() noexcept;

    // A tagged union rather than std::variant: reading builds and moves hundreds of values
    // per answer, and the plain kinds, all held as the same 64 bits, move as one word.
    union {
        std::uint64_t bits_;  // null (0), bool (0 or 1), integer, double, float
        std::string string_;
        Array array_;
        Object object_;
    };
    Kind kind_ = Kind::Null;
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

// Moving and destroying are on the hot path of reading: inline, with the plain kinds first.
inline void Value::moveFrom(Value&& other) noexcept {
    kind_ = other.kind_;
    if (!ownsMemory()) {
        bits_ = other.bits_;
        return;
    }
    switch (kind_) {
        case Kind::String:
            std::construct_at(&string_, std::move(other.string_));
            break;
        case Kind::Array:
            std::construct_at(&array_, std::move(other.array_));
            break;
        case Kind::Object:
            std::construct_at(&object_, std::move(other.object_));
            break;
        default:
            break;
    }
}
inline Value::Value(Value&& other) noexcept {
    moveFrom(std::move(other));
}
inline Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    if (!ownsMemory()) {
        moveFrom(std::move(other));
        return *this;
    }
    // `other` may live inside this value's tree: take it out before letting go of the tree.
    Value taken(std::move(other));
    release();
    moveFrom(std::move(taken));
    return *this;
}
inline Value::~Value() {
    if (ownsMemory()) release();
}

template <class Rename>
void Object::renameKeys(Rename&& rename) {
    for (auto& member : members_)
        rename(member.key);
    collapseRepeatedKeys();
}

}  // namespace platform::json
