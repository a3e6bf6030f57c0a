#pragma once
// The asset-bundle update call's answer: the envelope alone.

#include <string_view>

#include "toolkit/network/success_response.h"

namespace Pallix {

class UpdateAssetBundleResponse : public Corvane::Runtime::Network::SuccessResponse {
  public:
    using SuccessResponse::SuccessResponse;
};

}  // namespace Pallix
