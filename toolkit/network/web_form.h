#pragma once
// A form to post: named text fields in the order they were added, written as the UTF-8
// application/x-www-form-urlencoded body that the transport sends.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::Runtime::Network {

class WebForm {
  public:
    using Field = std::pair<std::string, std::string>;

    static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";

    void AddField(std::string name, std::string value);
    const std::vector<Field>& Fields() const { return fields_; }

    // name=value pairs joined by "&", each side encoded by Encode.
    std::string Data() const;

    // Letters, digits and "*-._" stay; a blank becomes "+"; every other byte is "%" and two
    // upper-case hexadecimal digits. So the "+", "/" and "=" of Base64 travel as %2B, %2F, %3D
    // instead of reaching the server as a blank, a path character or a field separator.
    static std::string Encode(std::string_view text);

  private:
    std::vector<Field> fields_;
};

}  // namespace Corvane::Runtime::Network
