#pragma once
// HTTP header names to values, as requests carry them and answers deliver them.

#include <map>
#include <string>

namespace Corvane::Runtime::Network {

using HeaderMap = std::map<std::string, std::string>;

}  // namespace Corvane::Runtime::Network
