#pragma once
// The settings of one Azure Storage account: its name, its access key (Base64) and the
// signing scheme, kept in a settings asset, never in code, and the service endpoints built
// from them. The domain suffix is a setting too, so that tools can aim at another cloud or a
// local stand-in.

#include <string>
#include <string_view>

namespace Corvane::Runtime::Network {

enum class SharedKeyAuthorizationScheme : int { SharedKey = 0, SharedKeyList = 1 };

// "SharedKey" or "SharedKeyList".
std::string_view SchemeName(SharedKeyAuthorizationScheme scheme);

struct AzureStorageConstants {
    static constexpr std::string_view Blob = "blob";
    static constexpr std::string_view Table = "Table";
    static constexpr std::string_view Queue = "queue";
    static constexpr std::string_view kPublicDomainSuffix = "core.windows.net";
    static constexpr std::string_view kSettingsPath = "Configurations/AzureStorageConstants";

    std::string Account = "<account>";
    std::string PrimaryAccessKey = "<primary access key>";
    SharedKeyAuthorizationScheme Scheme = SharedKeyAuthorizationScheme::SharedKey;
    // Appended to "<account>.<service>."; may carry a ":port".
    std::string DomainSuffix = std::string(kPublicDomainSuffix);

    // The settings asset at `path` (Resources): a JSON object whose members "Account",
    // "PrimaryAccessKey", "Scheme" (0, 1, "SharedKey" or "SharedKeyList") and "DomainSuffix"
    // replace the defaults. std::runtime_error when the asset is missing or malformed.
    static AzureStorageConstants load(std::string_view path = kSettingsPath);
    static AzureStorageConstants fromJson(std::string_view text);

    std::string BlobEndPoint() const { return makeEndPoint(Blob); }
    std::string TableEndPoint() const { return makeEndPoint(Table); }
    std::string QueueEndPoint() const { return makeEndPoint(Queue); }
    // "https://" + Account + "." + lower-case target + "." + DomainSuffix. The account name
    // becomes part of a host name, so only 3-24 lower-case letters and digits are accepted
    // (std::invalid_argument otherwise).
    std::string makeEndPoint(std::string_view target) const;
};

}  // namespace Corvane::Runtime::Network
