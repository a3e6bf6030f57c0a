#pragma once
// The player's erasure of the account: the envelope alone, the session saying whose. The
// server erases the session's player; a repeat through the same session is answered the same.

#include <string_view>

#include "app/protocol/request_envelope.h"
#include "toolkit/network/http_request.h"

namespace Pallix {

class DeleteAccountRequest : public Corvane::Runtime::Network::HttpRequest {
  public:
    static constexpr std::string_view Path = "/DeleteAccount";

    DeleteAccountRequest();
    explicit DeleteAccountRequest(const RequestEnvelope& envelope);
};

}  // namespace Pallix
