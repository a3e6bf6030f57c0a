/*
 * Checks a bundle container front to back and hands out its assets as views into one shared block
 * of bytes. Opening goes from the header to the index checksum, the index entries and the data
 * checksums, and the bundle receives the bytes only after the last check. A loaded asset keeps its
 * own share of the block. The bundle's hold on the block also tells whether it is loaded, so
 * lookups find nothing once it is dropped.
 */
#include "platform/net/asset_bundle.h"

#include <string>

#include "platform/net/asset_bundle_layout.h"
#include "platform/net/crc32.h"
#include "platform/render/image_codec.h"

namespace platform::net {

Asset::Asset(std::string name, AssetKind kind, SharedBytes file, std::size_t offset,
             std::size_t size)
    : name_(std::move(name)), kind_(kind), file_(std::move(file)), offset_(offset), size_(size) {}

// The range is not checked here: offset and size must lie inside the file, which open has verified
// for the assets a bundle hands out. The view is good while this asset or another holder keeps the
// bytes.
std::span<const std::uint8_t> Asset::bytes() const {
    return file_.span().subspan(offset_, size_);
}

std::string Asset::text() const {
    auto b = bytes();
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

std::shared_ptr<const render::Image> Asset::image() const {
    if (kind_ != AssetKind::Image || undecodable_) return nullptr;
    if (auto held = image_.lock()) return held;
    // A picture that does not decode is no picture; the asset's bytes stay readable.
    try {
        auto image = std::make_shared<const render::Image>(render::decodeImage(bytes()));
        image_ = image;
        return image;
    } catch (const render::ImageError&) {
        // The bytes do not change, so one failure is final and later calls return null without
        // decoding again. An exception of another type passes through and leaves the flag unset.
        undecodable_ = true;
        return nullptr;
    }
}

namespace {

// Reads little-endian fields, failing (not throwing) past the end.
class Reader {
  public:
    Reader(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t end)
        : bytes_(bytes), pos_(pos), end_(end) {}
    bool ok() const { return ok_; }
    std::size_t pos() const { return pos_; }

    // A failed read is sticky: it returns 0 and so do the later ones, so a caller can read a group
    // of fields and test ok() once. The first byte is the lowest, so 02 01 gives 0x0102, or 258.
    std::uint64_t uint(int size) {
        if (!ok_ || end_ - pos_ < static_cast<std::size_t>(size)) {
            ok_ = false;
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
        pos_ += static_cast<std::size_t>(size);
        return v;
    }
    std::string text(std::size_t size) {
        if (!ok_ || end_ - pos_ < size) {
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), size);
        pos_ += size;
        return s;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_;
    std::size_t end_;
    bool ok_ = true;
};

AssetBundle::OpenResult fail(std::string why) {
    return {nullptr, "invalid asset bundle: " + std::move(why)};
}

}  // namespace

AssetBundle::OpenResult AssetBundle::open(std::vector<std::uint8_t> bytes) {
    return open(SharedBytes(std::move(bytes)));
}

AssetBundle::OpenResult AssetBundle::open(SharedBytes shared) {
    using namespace bundle_layout;
    const auto bytes = shared.span();
    // The smallest file is 16 + 4 = 20 bytes. This check also keeps the subtraction in the index
    // size test below from wrapping.
    if (bytes.size() < kHeaderSize + kChecksumSize) return fail("too short for a header");
    Reader header(bytes, 0, kHeaderSize);
    if (header.text(4) != std::string_view(kMagic, 4)) return fail("not an asset bundle");
    const auto version = header.uint(2);
    if (version != kVersion) return fail("unsupported version " + std::to_string(version));
    if (header.uint(2) != 0) return fail("unknown flags");
    const auto count = header.uint(4);
    const auto indexSize = header.uint(4);
    if (count > kMaxAssets) return fail("too many assets");
    if (indexSize > bytes.size() - kHeaderSize - kChecksumSize) return fail("truncated index");
    const std::size_t indexEnd = kHeaderSize + static_cast<std::size_t>(indexSize);

    Reader checksum(bytes, indexEnd, indexEnd + kChecksumSize);
    const auto storedIndexCrc = checksum.uint(4);
    const auto indexCrc = crc32(std::span<const std::uint8_t>(bytes.data(), indexEnd));
    if (storedIndexCrc != indexCrc) return fail("index checksum mismatch");

    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    Reader index(bytes, kHeaderSize, indexEnd);
    std::size_t expectedOffset = indexEnd + kChecksumSize;
    std::vector<std::uint32_t> crcs;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto nameLength = index.uint(2);
        // A length read past the end comes back as 0; the ok() test leaves that case to the
        // truncated index message below.
        if (index.ok() && (nameLength == 0 || nameLength > kMaxNameLength))
            return fail("bad name length in entry " + std::to_string(i));
        std::string name = index.text(static_cast<std::size_t>(nameLength));
        const auto kind = index.uint(1);
        const auto reserved = index.uint(1);
        const auto offset = index.uint(8);
        const auto size = index.uint(8);
        const auto crc = index.uint(4);
        if (!index.ok()) return fail("truncated index");
        if (name.find('\0') != std::string::npos) return fail("asset name with a NUL byte");
        if (kind > static_cast<std::uint64_t>(AssetKind::Image) || reserved != 0)
            return fail("unknown kind of asset " + name);
        // Data must follow the index checksum without gaps or overlaps, in index order. With a
        // 50-byte index the first asset starts at 16 + 50 + 4 = 70, and if it has 4 bytes the
        // second must start at 74.
        if (offset != expectedOffset) return fail("misplaced data of asset " + name);
        // expectedOffset never exceeds the file size, so this subtraction cannot wrap and even the
        // largest 64-bit size is refused.
        if (size > bytes.size() - expectedOffset) return fail("truncated data of asset " + name);
        if (bundle->byName_.count(name)) return fail("duplicate asset " + name);
        // The map stores the position the entry is about to take, so this comes before push_back,
        // which also moves the name away.
        bundle->byName_.emplace(name, bundle->entries_.size());
        bundle->entries_.push_back({std::move(name), static_cast<AssetKind>(kind),
                                    static_cast<std::size_t>(offset),
                                    static_cast<std::size_t>(size)});
        crcs.push_back(static_cast<std::uint32_t>(crc));
        expectedOffset += static_cast<std::size_t>(size);
    }
    if (index.pos() != indexEnd) return fail("index size does not match its entries");
    if (expectedOffset != bytes.size()) return fail("bytes after the last asset");
    // Every byte is read once: the whole file's CRC is combined from its parts' CRCs.
    std::uint32_t fileCrc =
        crc32(std::span<const std::uint8_t>(bytes.data() + indexEnd, kChecksumSize),
              static_cast<std::uint32_t>(indexCrc));
    for (std::size_t i = 0; i < bundle->entries_.size(); ++i) {
        const auto& e = bundle->entries_[i];
        const auto crc = crc32(std::span<const std::uint8_t>(bytes.data() + e.offset, e.size));
        if (crc != crcs[i]) return fail("checksum mismatch in asset " + e.name);
        // Extends the CRC of header, index and stored checksum by one asset; the result equals the
        // CRC of the whole file only because the data is contiguous and taken in file order.
        fileCrc = crc32Combine(fileCrc, crc, e.size);
    }
    bundle->crc_ = fileCrc;
    bundle->file_ = std::move(shared);
    return {std::move(bundle), {}};
}

std::shared_ptr<const Asset> AssetBundle::loadAsset(std::string_view name) const {
    if (!file_) return nullptr;
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    // Slots are keyed by entry position and keep the asset alive until unload, which is why
    // repeated loads return the same object.
    auto& slot = loadedAssets_[it->second];
    if (!slot) {
        const auto& e = entries_[it->second];
        slot = std::make_shared<const Asset>(e.name, e.kind, file_, e.offset, e.size);
    }
    return slot;
}

bool AssetBundle::contains(std::string_view name) const {
    return file_ && byName_.count(std::string(name)) > 0;
}

std::vector<std::string> AssetBundle::assetNames() const {
    std::vector<std::string> names;
    if (!file_) return names;
    for (const auto& e : entries_)
        names.push_back(e.name);
    return names;
}

std::size_t AssetBundle::byteSize() const {
    return file_.size();
}

std::span<const std::uint8_t> AssetBundle::fileBytes() const {
    return file_.span();
}

// byName_ and loadedAssets_ both refer to positions in entries_, so the three are emptied
// together. Loaded assets keep their own share of the bytes, and crc_ keeps its value.
void AssetBundle::unload() {
    file_ = {};
    loadedAssets_.clear();
    byName_.clear();
    entries_.clear();
}

}  // namespace platform::net
