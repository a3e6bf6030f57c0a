/*
 * Stores the headers of an answer under upper-case names and serves the named accessors from that
 * map. The constructor does the conversion once, so the lookups can use fixed upper-case keys.
 */
#include "toolkit/network/http_response.h"

#include "toolkit/extensions/errors.h"

namespace Corvane::Runtime::Network {

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string upperCase(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

}  // namespace

HttpResponse::HttpResponse(const HeaderMap& headers) {
    // Names that differ only in case fall together here, and the one iterated last wins.
    for (const auto& [name, value] : headers)
        headers_.insert_or_assign(upperCase(name), value);
}

HttpResponse::~HttpResponse() = default;

// `name` must already be in upper case. The returned reference points into headers_ and lives no
// longer than the response.
const std::string& HttpResponse::header(const std::string& name) const {
    const auto found = headers_.find(name);
    if (found == headers_.end())
        throw Corvane::Extensions::KeyNotFoundException("header not found: \"" + name + "\"");
    return found->second;
}

const std::string& HttpResponse::Status() const {
    return header("STATUS");
}

const std::string& HttpResponse::CacheControl() const {
    return header("CACHE-CONTROL");
}

const std::string& HttpResponse::ContentType() const {
    return header("CONTENT-TYPE");
}

const std::string& HttpResponse::Expires() const {
    return header("EXPIRES");
}

const std::string& HttpResponse::ContentLength() const {
    return header("CONTENT-LENGTH");
}

}  // namespace Corvane::Runtime::Network
