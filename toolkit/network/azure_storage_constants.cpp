/*
 * Reads the account settings from a JSON asset and builds service addresses from them. load
 * fetches the text and passes it to fromJson, which starts from the defaults and replaces the
 * members it finds. The account name and domain suffix are not checked there but in makeEndPoint,
 * so unusable values load without complaint and fail when an endpoint is first asked for.
 */
#include "toolkit/network/azure_storage_constants.h"

#include <stdexcept>

#include "platform/engine/resources.h"
#include "platform/json/reader.h"
#include "platform/json/value.h"

namespace Corvane::Runtime::Network {

namespace {

// "ab" fails on its length, "Acct" on the capital, and the default "<account>" on its first
// character.
bool isAccountName(std::string_view name) {
    if (name.size() < 3 || name.size() > 24) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Checks the characters, not the structure. "localhost:8080" passes, while "evil.example/path?"
// fails at the slash, which would end the host name and begin a path.
bool isHostText(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == ':'))
            return false;
    return true;
}

// The result refers into the parsed document, so it must be copied before that document goes away;
// fromJson does so by assigning it.
const std::string& stringMember(const platform::json::Value& member, const char* name) {
    if (!member.isString())
        throw std::runtime_error(std::string("AzureStorageConstants: \"") + name +
                                 "\" is not a string");
    return member.asString();
}

}  // namespace

// A value other than SharedKeyList yields "SharedKey". The view points at a literal and stays
// valid for the whole run.
std::string_view SchemeName(SharedKeyAuthorizationScheme scheme) {
    return scheme == SharedKeyAuthorizationScheme::SharedKeyList ? "SharedKeyList" : "SharedKey";
}

AzureStorageConstants AzureStorageConstants::load(std::string_view path) {
    auto text = platform::Resources::loadText(path);
    if (!text)
        throw std::runtime_error("AzureStorageConstants: no settings asset " + std::string(path));
    return fromJson(*text);
}

AzureStorageConstants AzureStorageConstants::fromJson(std::string_view text) {
    platform::json::Value doc;
    // Parser errors are rethrown as std::runtime_error with a prefix, so bad syntax and bad
    // content reach the caller as the same type.
    try {
        doc = platform::json::parse(text);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("AzureStorageConstants: ") + e.what());
    }
    const auto* members = doc.ifObject();
    if (!members) throw std::runtime_error("AzureStorageConstants: not a JSON object");
    AzureStorageConstants constants;
    if (auto* v = members->find("Account")) constants.Account = stringMember(*v, "Account");
    if (auto* v = members->find("PrimaryAccessKey"))
        constants.PrimaryAccessKey = stringMember(*v, "PrimaryAccessKey");
    if (auto* v = members->find("DomainSuffix"))
        constants.DomainSuffix = stringMember(*v, "DomainSuffix");
    if (auto* v = members->find("Scheme")) {
        // The range is tested before the cast, so 1 becomes SharedKeyList, while 2 falls through
        // to the throw.
        if (v->isInteger() && (v->asInteger() == 0 || v->asInteger() == 1))
            constants.Scheme = static_cast<SharedKeyAuthorizationScheme>(v->asInteger());
        else if (v->isString() && v->asString() == "SharedKey")
            constants.Scheme = SharedKeyAuthorizationScheme::SharedKey;
        else if (v->isString() && v->asString() == "SharedKeyList")
            constants.Scheme = SharedKeyAuthorizationScheme::SharedKeyList;
        else
            throw std::runtime_error("AzureStorageConstants: unknown \"Scheme\"");
    }
    return constants;
}

std::string AzureStorageConstants::makeEndPoint(std::string_view target) const {
    if (!isAccountName(Account))
        throw std::invalid_argument("AzureStorageConstants: invalid account name");
    if (!isHostText(DomainSuffix))
        throw std::invalid_argument("AzureStorageConstants: invalid domain suffix");
    std::string service(target);
    for (char& c : service)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return "https://" + Account + "." + service + "." + DomainSuffix;
}

}  // namespace Corvane::Runtime::Network
