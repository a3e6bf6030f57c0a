#pragma once
// The erasure's answer: the envelope alone.

#include "toolkit/network/success_response.h"

namespace Pallix {

class DeleteAccountResponse : public Corvane::Runtime::Network::SuccessResponse {
  public:
    using SuccessResponse::SuccessResponse;
};

}  // namespace Pallix
