#pragma once
// The server's result codes. 0 is success; every other named code has a failure class of its
// own (corvane_exception.h).

#include <cstdint>
#include <string>

namespace Corvane {

enum class ErrorCode : std::int32_t {
    None = 0,
    Network_Connection_Failed = 1,
    Internal_Server_Error = 2,
    Invalid_Argument = 3,
    Parse_Failed = 4,
    Maintenance = 5,
    Version_Not_Supported = 6,
    Access_Denied = 7,
    Authentication_Failed = 8,
    Account_Lock = 9,
    Session_Timeout = 10,
    AssetBundle_Load_Failed = 11,
    User_Not_Found = 12,
    Not_Enough_Coin = 13,
    Not_Enough_Stock_Coin = 14,
    Not_Modified_Asset_Bundle = 15,
};

// The code's name ("None", "Maintenance"); a value without a name prints as its number.
std::string to_string(ErrorCode code);

}  // namespace Corvane
