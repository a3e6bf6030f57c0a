#pragma once
// A login's answer taken into the run: the session, the server time, the coin model and the
// ad SDK's user id. The main menu's sign-in and the settings' linking share it.

namespace Pallix {
class LoginResponse;
}

namespace Pallix::LoginAnswer {

// Reads every member it needs before writing any of them into gv: an answer that cannot be
// read (std::exception) leaves gv as it was. The collection was written while it was parsed.
void apply(const LoginResponse& response);

}  // namespace Pallix::LoginAnswer
