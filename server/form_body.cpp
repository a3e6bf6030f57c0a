/*
 * Decodes urlencoded forms from a body held whole in memory. The streamed body is gathered chunk
 * by chunk under the caller's limit, then split at "&" and "=" before escapes are decoded, so an
 * escaped "&" or "=" inside a value cannot split it. The query is consulted only when the form has
 * given nothing.
 */
#include "server/form_body.h"

#include <algorithm>

namespace pallix::server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // For "%2B", 2 * 16 + 11 gives 43, a plus sign, which stays one because decoded bytes
            // are not looked at again.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> formField(std::string_view body, std::string_view name) {
    while (!body.empty()) {
        const std::size_t end = std::min(body.find('&'), body.size());
        const std::string_view pair = body.substr(0, end);
        body.remove_prefix(end == body.size() ? end : end + 1);
        const std::size_t equals = std::min(pair.find('='), pair.size());
        if (decode(pair.substr(0, equals)) != name) continue;
        return decode(equals == pair.size() ? std::string_view() : pair.substr(equals + 1));
    }
    return std::nullopt;
}

std::optional<std::string> readFormField(const httplib::Request& req,
                                         const httplib::ContentReader& read, httplib::Response& res,
                                         std::string_view name, std::size_t limit) {
    std::string body;
    bool tooLarge = false;
    const bool whole = read([&](const char* data, std::size_t length) {
        // body never grows past limit, so the subtraction cannot wrap: with 65536 allowed and
        // 65000 held, a chunk of 600 exceeds the 536 left and stops the read.
        tooLarge = length > limit - body.size();
        if (!tooLarge) body.append(data, length);
        return !tooLarge;
    });
    if (!whole) {
        if (tooLarge) res.status = 413;
        // A body cut short may come without a status; a 4xx already set is kept.
        if (res.status < 400) res.status = 400;
        return std::nullopt;
    }
    if (req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        if (auto field = formField(body, name)) return field;
    }
    const std::string key(name);
    if (req.has_param(key.c_str())) return req.get_param_value(key.c_str());
    return std::nullopt;
}

}  // namespace pallix::server
