#pragma once
// Points GameConfig at other servers than the build settings name (command-line overrides of
// the desktop builds), in the forms the requests expect: the API base without a trailing
// slash, the asset store's with one.

#include <optional>
#include <string>

namespace Pallix {

void UseServerAddresses(const std::optional<std::string>& api,
                        const std::optional<std::string>& assets);

}  // namespace Pallix
