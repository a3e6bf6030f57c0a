#pragma once
// The catalogue of the asset bundles this client may download: filled once at start from the
// launch answer, then asked by the screens for the record of a theme bundle, of the header
// bundle or of every banner bundle. A scene-resident unique component.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/content/asset_bundle_entry.h"
#include "app/content/asset_bundle_loader.h"
#include "app/content/asset_bundle_type.h"
#include "platform/rx/rx.h"
#include "toolkit/utils/unique_component.h"

namespace Pallix {

class AssetBundleTable : public Corvane::Runtime::Utils::UniqueComponent<AssetBundleTable> {
  public:
    using CacheInfo = AssetBundleLoader::CacheInfo;
    // The launch call, handed in by the caller: the engine's version as major.minor in, the
    // answer's bundles in the answer's order out.
    using LaunchCall = std::function<platform::rx::Observable<AssetBundleEntries>(
        const std::string& engineVersion)>;

    AssetBundleTable();

    // Subscribing issues `launch`. One unit once the answer is in the table, then -
    // with the banner and theme lists sorted by name - completion; or the call's error, logged
    // as "[WebAPI::launch] Error". An unknown storage name or a repeated bundle ends the
    // stream with a KeyNotFoundException / ArgumentException; entries before it stay.
    platform::rx::Observable<platform::rx::Unit> loadInfo(LaunchCall launch);

    // Storage name -> readable name; empty until the first answer arrives.
    const std::map<std::string, std::string>& NameDict() const { return nameDict_; }
    // Readable name -> record.
    const std::map<std::string, CacheInfo>& AssetBundleInfos() const { return assetBundleInfos_; }
    // Records of the banner (server type 0) and theme (type 1) bundles, built on each read;
    // a name without a record is a KeyNotFoundException.
    std::vector<CacheInfo> BannerList() const;
    std::vector<CacheInfo> ThameList() const;

    // The key word of a kind (std::out_of_range for a value without one).
    std::string AssetName(AssetBundleType type) const;
    // Thame: "Thame_" + i in two digits at least; Banner: that + "_Banner"; any other kind its
    // key word alone, i unused. A key without a record is a KeyNotFoundException.
    const CacheInfo& AssetBundleInfo(AssetBundleType type, int i) const;

    // The record under a readable name; KeyNotFoundException when there is none.
    const CacheInfo& Info(const std::string& readableName) const;

  private:
    void enter(const AssetBundleEntries& entries);
    void sortLists();
    std::vector<CacheInfo> records(const std::vector<std::string>& names) const;

    std::vector<std::string> keyName_;
    std::map<std::string, std::string> nameDict_;
    std::map<std::string, CacheInfo> assetBundleInfos_;
    std::vector<std::string> bannerList_;
    std::vector<std::string> thameList_;
};

}  // namespace Pallix
