/*
 * Turns the launch answer into records looked up by readable name. The stream from loadInfo first
 * enters the bundles and, on completion, sorts the banner and theme lists; the queries read what
 * it left behind. Those lists hold names only and are resolved through the record map on each
 * query. Before the first answer the lists are empty and a lookup of a single record throws.
 */
#include "app/content/asset_bundle_table.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "app/content/bundle_names.h"
#include "app/content/engine_utils.h"
#include "platform/engine/log.h"
#include "platform/json/utf8.h"
#include "platform/rx/observer.h"
#include "toolkit/extensions/errors.h"

namespace Pallix {

using Corvane::Extensions::ArgumentException;
using Corvane::Extensions::KeyNotFoundException;

namespace {

std::string twoDigits(int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", i);
    return text;
}

}  // namespace

AssetBundleTable::AssetBundleTable()
    : keyName_(kAssetBundleKeyNames.begin(), kAssetBundleKeyNames.end()) {}

// A missing launch call throws here at once, while a failure in entering the answer travels down
// the stream. doOnError stands before doOnNext, so it logs the call's own errors and not those
// thrown by enter. After such a throw completion does not come, and the lists stay unsorted.
platform::rx::Observable<platform::rx::Unit> AssetBundleTable::loadInfo(LaunchCall launch) {
    if (!launch) throw std::invalid_argument("AssetBundleTable::loadInfo: no launch call");
    // The table is a scene object that outlives the call; the handle keeps a late answer
    // from reaching a table that is gone.
    platform::Handle<AssetBundleTable> self(this);
    return platform::rx::defer([self, launch = std::move(launch)] {
        return launch(EngineUtils::Version().toString())
            .doOnError([](std::exception_ptr error) {
                platform::Log::error("[WebAPI::launch] Error " +
                                     platform::rx::describeError(error));
            })
            .doOnNext([self](const AssetBundleEntries& entries) {
                if (!self) throw std::logic_error("AssetBundleTable: the table is gone");
                self->enter(entries);
            })
            .select([](const AssetBundleEntries&) { return platform::rx::Unit{}; })
            .doOnCompleted([self] {
                if (self) self->sortLists();
            });
    });
}

void AssetBundleTable::enter(const AssetBundleEntries& entries) {
    // Each launch's answer stands alone: a second launch of the run (after a failed one, or a
    // new player's start) would otherwise meet its own bundles as listed twice.
    bannerList_.clear();
    thameList_.clear();
    assetBundleInfos_.clear();
    for (const BundleName& pair : BundleNames::All())
        nameDict_[std::string(pair.storage)] = std::string(pair.readable);
    for (const AssetBundleEntry& entry : entries) {
        const std::string& name = entry.Name;
        const auto readable = nameDict_.find(name);
        if (readable == nameDict_.end())
            throw KeyNotFoundException("AssetBundleTable: unknown bundle " +
                                       platform::json::excerpt(name));
        // The server's type, not the name, decides the list; other types get a record only. For
        // Thame_01 sent with type 1, the theme list gets the readable name and the record keeps
        // the storage name.
        const AssetBundleType type = entry.Type;
        if (type == AssetBundleType::Banner) bannerList_.push_back(readable->second);
        if (type == AssetBundleType::Thame) thameList_.push_back(readable->second);
        CacheInfo info{name, entry.Hash, entry.CRC};
        if (!assetBundleInfos_.emplace(readable->second, std::move(info)).second)
            throw ArgumentException("AssetBundleTable: " + readable->second + " is listed twice");
    }
}

// Text order equals numeric order while the numbers have two digits: Thame_02 comes before
// Thame_10, which Thame_2 would not.
void AssetBundleTable::sortLists() {
    std::sort(thameList_.begin(), thameList_.end());
    std::sort(bannerList_.begin(), bannerList_.end());
}

// The reference points into the record map and goes stale when the next answer is entered, because
// enter clears that map; copy the record to keep it longer.
const AssetBundleTable::CacheInfo& AssetBundleTable::Info(const std::string& readableName) const {
    const auto found = assetBundleInfos_.find(readableName);
    if (found == assetBundleInfos_.end())
        throw KeyNotFoundException("AssetBundleTable: no bundle " + readableName);
    return found->second;
}

std::vector<AssetBundleTable::CacheInfo> AssetBundleTable::records(
    const std::vector<std::string>& names) const {
    std::vector<CacheInfo> list;
    list.reserve(names.size());
    for (const auto& name : names)
        list.push_back(Info(name));
    return list;
}

std::vector<AssetBundleTable::CacheInfo> AssetBundleTable::BannerList() const {
    return records(bannerList_);
}

std::vector<AssetBundleTable::CacheInfo> AssetBundleTable::ThameList() const {
    return records(thameList_);
}

std::string AssetBundleTable::AssetName(AssetBundleType type) const {
    // A negative type becomes a huge index in the cast, so at() rejects it as well.
    return keyName_.at(static_cast<std::size_t>(type));
}

// Banner with i = 3 looks up Thame_03_Banner. A kind such as Wallpaper has a key word but no
// bundle of that name, so Info throws for it.
const AssetBundleTable::CacheInfo& AssetBundleTable::AssetBundleInfo(AssetBundleType type,
                                                                     int i) const {
    switch (type) {
        case AssetBundleType::Thame:
            return Info(AssetName(AssetBundleType::Thame) + "_" + twoDigits(i));
        case AssetBundleType::Banner:
            return Info(AssetName(AssetBundleType::Thame) + "_" + twoDigits(i) + "_" +
                        AssetName(AssetBundleType::Banner));
        default:
            return Info(AssetName(type));
    }
}

}  // namespace Pallix
