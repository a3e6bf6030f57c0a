/*
 * Reads requests and writes answers for the console's routes. The readers come in two kinds: those
 * that take the response answer the refusal themselves, so the caller just returns, while the
 * member readers only report absence and leave the answer to the caller. Text is returned as a
 * pointer into the parsed body, which must therefore outlive it.
 */
#include "server/console/console_http.h"

#include "platform/json/reader.h"
#include "platform/json/writer.h"

namespace pallix::server {

using platform::json::Object;
using platform::json::Value;

void addSecurityHeaders(httplib::Response& res) {
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                   "connect-src 'self'; form-action 'self'; frame-ancestors 'none'; "
                   "base-uri 'none'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Cache-Control", "no-store");
    res.set_header("Cross-Origin-Opener-Policy", "same-origin");
}

void answerJson(httplib::Response& res, const Object& body, int status) {
    res.status = status;
    res.set_content(platform::json::write(body), "application/json; charset=utf-8");
}

void answerError(httplib::Response& res, int status, std::string_view message) {
    answerJson(res, Object{{"Error", std::string(message)}}, status);
}

std::optional<Object> readJsonBody(const httplib::Request& req, httplib::Response& res) {
    // Only JSON: a page of another site can post a form here without asking, not JSON.
    const std::string type = req.get_header_value("Content-Type");
    // A prefix test, so "application/json; charset=utf-8" passes as well.
    if (type.rfind("application/json", 0) != 0) {
        answerError(res, 415, "send application/json");
        return std::nullopt;
    }
    try {
        // A parse error and valid JSON of another kind, such as an array, both fall through to the
        // 400 below.
        Value body = platform::json::parse(req.body);
        if (body.isObject()) return std::move(body.asObject());
    } catch (const std::exception&) {
    }
    answerError(res, 400, "the body must be a JSON object");
    return std::nullopt;
}

// Walks the header pair by pair: in "a=1; pallix_console=x" the first pass skips "a", the second
// drops the leading space and returns "x". Names must match exactly and the first match wins.
std::string cookieValue(const httplib::Request& req, std::string_view name) {
    const std::string header = req.get_header_value("Cookie");
    std::string_view rest = header;
    while (!rest.empty()) {
        const auto end = rest.find(';');
        std::string_view pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        // Splits at the first '=' only, so a value may itself contain '='.
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
            return std::string(pair.substr(eq + 1));
        }
    }
    return "";
}

std::string sessionCookie(const std::string& value, std::int64_t maxAgeSeconds) {
    return std::string(kConsoleCookie) + "=" + value +
           "; Path=/console; Max-Age=" + std::to_string(maxAgeSeconds) +
           "; HttpOnly; Secure; SameSite=Strict";
}

const std::string* textMember(const Object& body, std::string_view key) {
    const Value* v = body.find(key);
    return v && v->isString() ? &v->asString() : nullptr;
}

std::optional<std::int64_t> integerMember(const Object& body, std::string_view key) {
    const Value* v = body.find(key);
    if (!v || !v->isInteger()) return std::nullopt;
    return v->asInteger();
}

// An optional keeps an explicit false apart from a missing member.
std::optional<bool> boolMember(const Object& body, std::string_view key) {
    const Value* v = body.find(key);
    if (!v || !v->isBool()) return std::nullopt;
    return v->asBool();
}

bool isFreeText(std::string_view text, std::size_t limit) {
    if (text.size() > limit) return false;
    // The bytes must be unsigned: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative, fall below 0x20 and be refused.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) return false;  // no control characters, no line breaks
    }
    return true;
}

const std::string* readReason(const Object& body, httplib::Response& res) {
    const std::string* reason = textMember(body, "Reason");
    if (!reason || reason->empty() || !isFreeText(*reason, 500)) {
        answerError(res, 400, "give a reason (one line, at most 500 bytes)");
        return nullptr;
    }
    return reason;
}

}  // namespace pallix::server
