/*
 * Checks only the form of a request key, not whether it was used before.
 */
#include "server/console/request_key.h"

#include <algorithm>

namespace pallix::server {

bool isRequestKey(std::string_view key) {
    // A UUID in lower case passes with its 36 characters; capital hex digits do not.
    return key.size() >= 16 && key.size() <= 64 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-';
           });
}

}  // namespace pallix::server
