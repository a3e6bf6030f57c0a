/*
 * Reads the launch answer's list of asset bundles and turns it into plain entries. The constructor
 * takes the AssetBundle objects from the required result and makes one AssetBundleParam of each,
 * in the answer's order. The getters look their member up by key at each call, and Entries()
 * gathers name, hash, CRC and type; Id and the two dates stay out of it.
 */
#include "app/protocol/launch_response.h"

#include "app/protocol/result_members.h"
#include "platform/json/utf8.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/extensions/json_extenstions.h"

namespace Pallix {

using Corvane::Extensions::JsonExtenstions;

LaunchResponse::LaunchResponse(const Corvane::Runtime::Network::HeaderMap& headers,
                               std::string_view body)
    : SuccessResponse(headers, body) {
    for (const platform::json::Object* element :
         ResultMembers::Objects(ResultMembers::Required(*this), "AssetBundle"))
        assetBundle_.emplace_back(*element);
}

AssetBundleEntries LaunchResponse::Entries() const {
    AssetBundleEntries entries;
    entries.reserve(assetBundle_.size());
    for (const AssetBundleParam& param : assetBundle_)
        entries.push_back({param.Name(), param.Hash(), param.CRC(), param.Type()});
    return entries;
}

std::int64_t LaunchResponse::AssetBundleParam::Id() const {
    return JsonExtenstions::ToLong(data_, "Id");
}

std::string LaunchResponse::AssetBundleParam::Name() const {
    return ResultMembers::String(data_, "Name");
}

platform::net::Hash128 LaunchResponse::AssetBundleParam::Hash() const {
    // The text is kept apart from the parsed hash so that the exception can quote an excerpt of
    // it.
    const std::string text = ResultMembers::String(data_, "Hash");
    auto hash = platform::net::Hash128::parse(text);
    if (!hash)
        throw Corvane::Extensions::FormatException("\"Hash\" is no 128-bit hash: \"" +
                                                   platform::json::excerpt(text) + "\"");
    return *hash;
}

// Read as a 64-bit number because a CRC can reach 4294967295, beyond the 2147483647 a signed
// 32-bit integer holds.
std::uint32_t LaunchResponse::AssetBundleParam::CRC() const {
    return static_cast<std::uint32_t>(JsonExtenstions::ToLong(data_, "CRC"));
}

AssetBundleType LaunchResponse::AssetBundleParam::Type() const {
    return static_cast<AssetBundleType>(JsonExtenstions::ToInt(data_, "Type"));
}

platform::json::DateTime LaunchResponse::AssetBundleParam::CreationDate() const {
    return ResultMembers::DateTime(data_, "CreationDate");
}

platform::json::DateTime LaunchResponse::AssetBundleParam::UpdateDate() const {
    return ResultMembers::DateTime(data_, "UpdateDate");
}

}  // namespace Pallix
