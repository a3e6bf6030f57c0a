#pragma once
// Session ids: 128 random bits from the cryptographic generator, as 32 hexadecimal digits.
// The database keeps only their SHA-256, so a copied database signs nobody in.

#include <string>
#include <string_view>

namespace pallix::server {

std::string newSessionId();

// The stored form of a session id (64 hexadecimal digits).
std::string sessionHash(std::string_view sessionId);

}  // namespace pallix::server
