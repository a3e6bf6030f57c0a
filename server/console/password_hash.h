#pragma once
// Operators' passwords as the store keeps them: scrypt (OpenSSL 3) with a random salt, written
// "scrypt$LOG2N$R$P$SALT$KEY" (Base64), so that the cost can rise without breaking old hashes.

#include <string>
#include <string_view>

namespace pallix::server {

// The password's hash with a fresh salt. std::runtime_error when OpenSSL fails.
std::string hashPassword(std::string_view password);

// True when `password` gives `stored` again; false for a wrong one and for a malformed hash.
bool verifyPassword(std::string_view password, std::string_view stored);

// Rules every new password must meet; the reason when it does not, "" when it does.
std::string passwordProblem(std::string_view password);

}  // namespace pallix::server
