#pragma once
// What the built-in resource store hands back for a path: an Asset of some concrete kind (an
// object template, a settings text), told apart by a cast.

#include <string>

namespace platform {

class Asset {
  public:
    Asset() = default;
    Asset(const Asset&) = default;
    Asset& operator=(const Asset&) = default;
    virtual ~Asset() = default;
    virtual const std::string& name() const = 0;
};

// A settings asset: the text of a JSON file of the store, named by the last part of its path.
class TextAsset final : public Asset {
  public:
    TextAsset(std::string name, std::string text)
        : name_(std::move(name)), text_(std::move(text)) {}
    const std::string& name() const override { return name_; }
    const std::string& text() const { return text_; }

  private:
    std::string name_;
    std::string text_;
};

}  // namespace platform
