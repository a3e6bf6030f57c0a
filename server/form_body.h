#pragma once
// Fields of an application/x-www-form-urlencoded body, read by the server itself so that the
// server's body limit applies to forms too (the HTTP library parses only forms up to 8 KB).

#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

namespace pallix::server {

// The decoded value of the first field named `name`: "+" is a blank, "%" and two hexadecimal
// digits the byte they name; a "%" not followed by two such digits stays as it stands.
// Nothing when there is no such field.
std::optional<std::string> formField(std::string_view body, std::string_view name);

// Reads the request's body and gives the field `name` of its form, or else of the query. A body
// over `limit` bytes (the library checks only a declared length, not a chunked or an unsized
// body) or one cut short leaves its 4xx status in `res` and gives nothing.
std::optional<std::string> readFormField(const httplib::Request& req,
                                         const httplib::ContentReader& read, httplib::Response& res,
                                         std::string_view name, std::size_t limit);

}  // namespace pallix::server
