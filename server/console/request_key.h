#pragma once
// The key a console form sends with its submit, made once when the form is shown, so that a
// submit repeated (a double click, a retry after a lost answer) changes nothing twice.

#include <string_view>

namespace pallix::server {

// 16 to 64 of 0-9, a-f and "-".
bool isRequestKey(std::string_view key);

}  // namespace pallix::server
