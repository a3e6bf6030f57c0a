#pragma once
// A version of two to four non-negative components (major.minor[.build[.revision]]), as the
// protocol carries the app's and the server's versions. Components left out are undefined and
// order before every defined value, so 1.2 < 1.2.0 < 1.2.0.0.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json {

class Version {
  public:
    static constexpr int kUndefined = -1;

    // Components must be non-negative: std::invalid_argument otherwise.
    Version(int major, int minor);
    Version(int major, int minor, int build);
    Version(int major, int minor, int build, int revision);

    // Two to four dot-separated components of decimal digits, each within 32 bits; leading
    // zeros are dropped ("1.2.4.0000" is 1.2.4.0). Nothing else, not even blanks.
    static std::optional<Version> parse(std::string_view text);

    int majorVersion() const { return major_; }
    int minorVersion() const { return minor_; }
    int build() const { return build_; }        // kUndefined when left out
    int revision() const { return revision_; }  // kUndefined when left out
    int componentCount() const;

    // The defined components joined by ".": "1.2.4.0".
    std::string toString() const;

    friend auto operator<=>(const Version&, const Version&) = default;
    friend bool operator==(const Version&, const Version&) = default;

  private:
    int major_;
    int minor_;
    int build_ = kUndefined;
    int revision_ = kUndefined;
};

}  // namespace platform::json
