#pragma once
// A loaded asset bundle (format: asset_bundle_format.md): named assets looked up by name.
// Assets taken from a bundle share its bytes, so they outlive an unload of the bundle.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/net/shared_bytes.h"
#include "platform/render/image.h"

namespace platform::net {

enum class AssetKind : std::uint8_t { Data = 0, Image = 1 };

class Asset {
  public:
    Asset(std::string name, AssetKind kind, SharedBytes file, std::size_t offset, std::size_t size);

    const std::string& name() const { return name_; }
    AssetKind kind() const { return kind_; }
    std::span<const std::uint8_t> bytes() const;
    std::string text() const;
    // The decoded picture of an image asset; null when it is no image or its bytes do not
    // decode. It is decoded on first use and shared while someone holds it: a picture nobody
    // shows any more takes no memory (its bytes stay), and is decoded again when asked for.
    std::shared_ptr<const render::Image> image() const;

  private:
    std::string name_;
    AssetKind kind_;
    SharedBytes file_;
    std::size_t offset_;
    std::size_t size_;
    mutable std::weak_ptr<const render::Image> image_;
    mutable bool undecodable_ = false;
};

class AssetBundle {
  public:
    struct Entry {
        std::string name;
        AssetKind kind;
        std::size_t offset;
        std::size_t size;
    };
    struct OpenResult;

    // Validates the whole container; on failure the result carries no bundle and the reason.
    static OpenResult open(SharedBytes bytes);
    static OpenResult open(std::vector<std::uint8_t> bytes);

    // The named asset, or null when there is none or the bundle has been unloaded. The same
    // asset object is handed out on every load.
    std::shared_ptr<const Asset> loadAsset(std::string_view name) const;
    bool contains(std::string_view name) const;
    std::vector<std::string> assetNames() const;  // in index order
    std::uint32_t crc() const { return crc_; }
    std::size_t byteSize() const;
    // The container bytes; empty once unloaded.
    std::span<const std::uint8_t> fileBytes() const;
    // The same, shared: they stay valid while held, whatever happens to the bundle.
    const SharedBytes& sharedFileBytes() const { return file_; }

    // Drops the bundle's hold on its bytes; assets already loaded stay usable.
    void unload();
    bool loaded() const { return static_cast<bool>(file_); }

  private:
    AssetBundle() = default;

    SharedBytes file_;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> byName_;
    mutable std::unordered_map<std::size_t, std::shared_ptr<const Asset>> loadedAssets_;
    std::uint32_t crc_ = 0;
};

struct AssetBundle::OpenResult {
    std::shared_ptr<AssetBundle> bundle;  // null on failure
    std::string error;                    // empty on success
};

}  // namespace platform::net
