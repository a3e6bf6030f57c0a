#pragma once
// What a web request does with the bytes it receives: keep them (buffer, text) or open them as
// an asset bundle, optionally through the bundle cache.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/asset_bundle.h"
#include "platform/net/hash128.h"

namespace platform::net {

class WebRequest;

class DownloadHandler {
  public:
    virtual ~DownloadHandler() = default;

    // The received bytes (as far as received).
    const std::vector<std::uint8_t>& data() const { return data_; }
    // Whether the body is on offer as text; the asset-bundle handler keeps it to itself.
    virtual bool offersText() const { return true; }
    // The bytes as UTF-8, whatever charset the response names; empty when no text is offered.
    std::string text() const;

  protected:
    friend class WebRequest;
    // Before any network traffic: nothing to go on to the network, or the request's outcome
    // without it (an error text; empty for success, a cache hit).
    virtual std::optional<std::string> beginLocally(const WebRequest&) { return std::nullopt; }
    // After a successful transfer: an error text, empty when all is well.
    virtual std::string finish(const WebRequest&) { return {}; }
    void receive(const char* bytes, std::size_t size) {
        data_.insert(data_.end(), bytes, bytes + size);
    }
    // Room for the body in one block before its first bytes; a body of unknown length gets
    // the request's limit, address space that becomes memory only as it is written.
    void reserve(std::uint64_t size) {
        if (data_.empty()) data_.reserve(static_cast<std::size_t>(size));
    }

    std::vector<std::uint8_t> data_;
};

class DownloadHandlerBuffer final : public DownloadHandler {};

// Opens the received bytes as an asset bundle. With a version hash the bundle goes through
// the bundle cache (bundle_cache.h) under the name taken from the address's file name: a
// copy under the same hash is opened without network, a fresh download is stored and older
// hashes of the same bundle are removed. A non-zero CRC must match the bundle's CRC.
class DownloadHandlerAssetBundle final : public DownloadHandler {
  public:
    explicit DownloadHandlerAssetBundle(std::uint32_t crc = 0);
    DownloadHandlerAssetBundle(Hash128 hash, std::uint32_t crc,
                               std::filesystem::path cacheRoot = {});  // {}: the user's cache

    bool offersText() const override { return false; }
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    bool fromCache() const { return fromCache_; }

  protected:
    std::optional<std::string> beginLocally(const WebRequest& request) override;
    std::string finish(const WebRequest& request) override;

  private:
    std::string checkCrc() const;

    std::uint32_t crc_;
    std::optional<Hash128> hash_;
    std::filesystem::path cacheRoot_;
    std::shared_ptr<AssetBundle> bundle_;
    bool fromCache_ = false;
};

}  // namespace platform::net
