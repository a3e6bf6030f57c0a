#pragma once
// A tween's parameter table: named settings, kept in the order given, as in
//   Args{{"x", 2.0f}, {"y", 0.0f}, {"time", 0.3f}, {"oncomplete", "onComplete"},
//        {"oncompletetarget", &handlerObject}}
// The keys a tween reads are listed in platform/tween/tween.h.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace platform::tween {

// One setting: a number, a flag, a text or a scene object.
class ArgValue {
  public:
    using Storage = std::variant<double, bool, std::string, Handle<GameObject>>;

    ArgValue(double v) : value_(v) {}
    ArgValue(float v) : value_(static_cast<double>(v)) {}
    ArgValue(int v) : value_(static_cast<double>(v)) {}
    ArgValue(bool v) : value_(v) {}
    ArgValue(const char* v) : value_(std::string(v)) {}
    ArgValue(std::string v) : value_(std::move(v)) {}
    ArgValue(std::string_view v) : value_(std::string(v)) {}
    ArgValue(GameObject& v) : value_(Handle<GameObject>(v)) {}
    // A null pointer is kept as an object setting that names nothing.
    ArgValue(GameObject* v) : value_(Handle<GameObject>(v)) {}

    const Storage& storage() const { return value_; }

  private:
    Storage value_;
};

class Args {
  public:
    using Entry = std::pair<std::string, ArgValue>;

    Args() = default;
    // A key given twice keeps its place and its last value.
    Args(std::initializer_list<Entry> entries);

    Args& set(std::string key, ArgValue value);
    const ArgValue* find(std::string_view key) const;
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
};

}  // namespace platform::tween
