/*
 * Turns result codes into text by using the numeric value as an index into a table of names.
 */
#include "toolkit/error_code.h"

#include <array>
#include <string_view>

namespace Corvane {

namespace {

// Position is the code's value, so the order must match the enum: Maintenance is 5 and stands
// sixth.
constexpr std::array<std::string_view, 16> kNames = {
    "None",
    "Network_Connection_Failed",
    "Internal_Server_Error",
    "Invalid_Argument",
    "Parse_Failed",
    "Maintenance",
    "Version_Not_Supported",
    "Access_Denied",
    "Authentication_Failed",
    "Account_Lock",
    "Session_Timeout",
    "AssetBundle_Load_Failed",
    "User_Not_Found",
    "Not_Enough_Coin",
    "Not_Enough_Stock_Coin",
    "Not_Modified_Asset_Bundle",
};

}  // namespace

std::string to_string(ErrorCode code) {
    const auto value = static_cast<std::int32_t>(code);
    // The value is signed, so negative codes must be excluded before the cast to an index.
    if (value >= 0 && value < static_cast<std::int32_t>(kNames.size()))
        return std::string(kNames[static_cast<std::size_t>(value)]);
    return std::to_string(value);
}

}  // namespace Corvane
