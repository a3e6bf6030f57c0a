/*
 * Collects named assets and lays them out as one container: header, index, a checksum over both,
 * then the data in the order of adding. add copies each asset and refuses names the reader would
 * reject, so finish has only the size limits left to check. finish changes nothing in the writer
 * and may be called again, also after more adds.
 */
#include "platform/net/asset_bundle_writer.h"

#include <stdexcept>

#include "platform/net/asset_bundle_layout.h"
#include "platform/net/crc32.h"

namespace platform::net {
namespace {

// Lowest byte first, so 258 in two bytes becomes 02 01; higher bytes that do not fit size are
// dropped.
void put(std::vector<std::uint8_t>& out, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

AssetBundleWriter& AssetBundleWriter::add(std::string name, AssetKind kind,
                                          std::span<const std::uint8_t> bytes) {
    if (name.empty() || name.size() > bundle_layout::kMaxNameLength ||
        name.find('\0') != std::string::npos)
        throw std::invalid_argument("asset name not storable: \"" + name + "\"");
    for (const auto& item : items_)
        if (item.name == name) throw std::invalid_argument("duplicate asset name: " + name);
    items_.push_back(
        {std::move(name), kind, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    return *this;
}

AssetBundleWriter& AssetBundleWriter::add(std::string name, AssetKind kind,
                                          std::string_view bytes) {
    return add(std::move(name), kind,
               std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size()));
}

std::vector<std::uint8_t> AssetBundleWriter::finish() const {
    using namespace bundle_layout;
    if (items_.size() > kMaxAssets) throw std::length_error("too many assets for one bundle");
    std::size_t indexSize = 0;
    for (const auto& item : items_)
        indexSize += 2 + item.name.size() + 1 + 1 + 8 + 8 + 4;
    if (indexSize > 0xFFFFFFFFu) throw std::length_error("bundle index too large");

    std::uint64_t total = kHeaderSize + indexSize + kChecksumSize;
    for (const auto& item : items_)
        total += item.bytes.size();
    // One block for the whole bundle (growing it would copy every asset again and again).
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(total));
    for (const char c : kMagic)  // an insert of the four from char warns in g++ 12
        out.push_back(static_cast<std::uint8_t>(c));
    put(out, kVersion, 2);
    put(out, 0, 2);
    put(out, items_.size(), 4);
    put(out, indexSize, 4);
    // Offsets count from the start of the file. For two one-letter names with 4 and 2 bytes of
    // data the index is 50 bytes and the offsets are 70 and 74.
    std::uint64_t offset = kHeaderSize + indexSize + kChecksumSize;
    for (const auto& item : items_) {
        put(out, item.name.size(), 2);
        out.insert(out.end(), item.name.begin(), item.name.end());
        put(out, static_cast<std::uint8_t>(item.kind), 1);
        put(out, 0, 1);
        put(out, offset, 8);
        put(out, item.bytes.size(), 8);
        put(out, crc32(item.bytes), 4);
        offset += item.bytes.size();
    }
    // The CRC is computed before put appends it, so it covers exactly header and index; it must be
    // taken after the last entry and before any data.
    put(out, crc32(out), 4);
    for (const auto& item : items_)
        out.insert(out.end(), item.bytes.begin(), item.bytes.end());
    return out;
}

}  // namespace platform::net
