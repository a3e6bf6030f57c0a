#pragma once
// The console's HTTP conventions: the security headers every answer carries (a
// Content-Security-Policy that allows no inline script, no framing, no caching), JSON bodies
// in and out, the session cookie.

#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

#include "platform/json/value.h"

namespace pallix::server {

inline constexpr const char* kConsoleCookie = "pallix_console";

void addSecurityHeaders(httplib::Response& res);

void answerJson(httplib::Response& res, const platform::json::Object& body, int status = 200);
// {"Error": message} with the status.
void answerError(httplib::Response& res, int status, std::string_view message);

// The request's JSON object body; nothing (and a 400 or 415 answered) when it is not one.
std::optional<platform::json::Object> readJsonBody(const httplib::Request& req,
                                                   httplib::Response& res);

// The value of the named cookie, "" when absent.
std::string cookieValue(const httplib::Request& req, std::string_view name);

// Set-Cookie for a session: HttpOnly, Secure, SameSite=Strict, the console's path only.
std::string sessionCookie(const std::string& value, std::int64_t maxAgeSeconds);

// Members read strictly: nothing when missing or of another type.
const std::string* textMember(const platform::json::Object& body, std::string_view key);
std::optional<std::int64_t> integerMember(const platform::json::Object& body, std::string_view key);
std::optional<bool> boolMember(const platform::json::Object& body, std::string_view key);

// Operator-written text (reasons, notices): printable, at most `limit` bytes of UTF-8.
bool isFreeText(std::string_view text, std::size_t limit);

// The "Reason" every change carries: one line of at most 500 bytes. Nothing (and a 400
// answered) when it is missing or unfit.
const std::string* readReason(const platform::json::Object& body, httplib::Response& res);

}  // namespace pallix::server
