/*
 * Keeps the fields as plain text and encodes names and values byte by byte each time the body is
 * asked for, so more fields may be added between calls.
 */
#include "toolkit/network/web_form.h"

namespace Corvane::Runtime::Network {

namespace {

bool staysAsItIs(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

}  // namespace

void WebForm::AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

std::string WebForm::Data() const {
    std::string data;
    for (const auto& [name, value] : fields_) {
        // Empty only before the first field, as even a nameless field without a value leaves its
        // "=".
        if (!data.empty()) data += '&';
        data += Encode(name);
        data += '=';
        data += Encode(value);
    }
    return data;
}

std::string WebForm::Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Unsigned, since a negative char shifted right would index before kHex; 0xE7 gives 14 and
        // 7, so "%E7".
        const auto byte = static_cast<unsigned char>(c);
        if (staysAsItIs(byte)) {
            encoded += c;
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace Corvane::Runtime::Network
