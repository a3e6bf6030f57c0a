/*
 * Maps an endpoint to a string literal, which callers never free.
 */
#include "server/endpoint.h"

namespace pallix::server {

const char* endpointName(Endpoint e) {
    switch (e) {
        case Endpoint::Launch:
            return "Launch";
        case Endpoint::Login:
            return "Login";
        case Endpoint::Draw:
            return "Draw";
        case Endpoint::UpdateAssetBundle:
            return "UpdateAssetBundle";
        case Endpoint::DeleteAccount:
            return "DeleteAccount";
    }
    // Only a value outside the enumerators, such as a cast integer, gets here.
    return "?";
}

}  // namespace pallix::server
