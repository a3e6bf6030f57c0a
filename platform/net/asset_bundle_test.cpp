/*
 * Tests the bundle reader and writer against each other: bundles are built with the writer,
 * opened, and compared with what went in. Some tests follow the life of assets and decoded
 * pictures, including after an unload. Others damage good bytes, first blindly so that some check
 * must catch it, then field by field with the index checksum recomputed so that a particular
 * structural check must answer.
 */
#include "platform/net/asset_bundle.h"

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/net/asset_bundle_writer.h"
#include "platform/net/crc32.h"

namespace platform::net {
namespace {

// A PNG with one opaque red pixel and one blue pixel at alpha 128, so the tests can compare exact
// RGBA bytes after decoding.
std::vector<std::uint8_t> pngOf2x1() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    const std::uint8_t pixels[8] = {255, 0, 0, 255, 0, 0, 255, 128};
    std::copy(pixels, pixels + 8, px);
    std::vector<std::uint8_t> buffer(4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    // The last argument leaves the stream open, since its position is read next: it is the length
    // of the PNG, to which the 4096-byte buffer is cut.
    EXPECT_EQ(IMG_SavePNG_RW(s, rw, 0), 0);
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return buffer;
}

// The add calls copy their bytes, so the temporary PNG need only live until the end of this
// expression. The empty asset comes last, with its data offset at the very end of the file.
std::vector<std::uint8_t> sampleBundle() {
    return AssetBundleWriter()
        .add("Wallpaper_1", AssetKind::Image, std::span<const std::uint8_t>(pngOf2x1()))
        .add("Notes", AssetKind::Data, std::string_view("hello bundle"))
        .add("Empty", AssetKind::Data, std::string_view(""))
        .finish();
}

TEST(AssetBundle, RoundTripsNamedAssetsWithTheirKinds) {
    const auto bytes = sampleBundle();
    auto opened = AssetBundle::open(bytes);
    ASSERT_TRUE(opened.bundle) << opened.error;
    EXPECT_EQ(opened.error, "");
    auto& bundle = *opened.bundle;
    EXPECT_EQ(bundle.assetNames(), (std::vector<std::string>{"Wallpaper_1", "Notes", "Empty"}));
    // open combines this value from the CRCs of the parts; here it must match one pass over the
    // file.
    EXPECT_EQ(bundle.crc(), crc32(bytes));

    auto notes = bundle.loadAsset("Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->kind(), AssetKind::Data);
    EXPECT_EQ(notes->text(), "hello bundle");
    EXPECT_EQ(notes->image(), nullptr);
    EXPECT_EQ(bundle.loadAsset("Notes"), notes);  // the same object each time
    EXPECT_EQ(bundle.loadAsset("Empty")->bytes().size(), 0u);
    EXPECT_EQ(bundle.loadAsset("notes"), nullptr);  // names are exact
    EXPECT_EQ(bundle.loadAsset("Missing"), nullptr);

    auto wallpaper = bundle.loadAsset("Wallpaper_1");
    ASSERT_EQ(wallpaper->kind(), AssetKind::Image);
    auto image = wallpaper->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

TEST(AssetBundle, AnImageThatDoesNotDecodeIsNoPictureButKeepsItsBytes) {
    const auto bundle = AssetBundle::open(AssetBundleWriter()
                                              .add("Torn", AssetKind::Image,
                                                   std::string_view("\x89PNG but no more"))
                                              .finish())
                            .bundle;
    ASSERT_TRUE(bundle);
    const auto torn = bundle->loadAsset("Torn");
    ASSERT_TRUE(torn);
    EXPECT_EQ(torn->image(), nullptr);
    EXPECT_EQ(torn->text(), "\x89PNG but no more");
}

TEST(AssetBundle, ADecodedPictureIsSharedWhileHeldAndLetGoOnceNobodyHoldsIt) {
    auto bundle = AssetBundle::open(sampleBundle()).bundle;
    const auto wallpaper = bundle->loadAsset("Wallpaper_1");
    auto shown = wallpaper->image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(wallpaper->image(), shown);  // one picture while it is on screen
    // The weak pointer shows whether the picture was really freed; another shared pointer would
    // keep it alive.
    const std::weak_ptr<const platform::render::Image> watch = shown;
    shown.reset();
    EXPECT_TRUE(watch.expired());  // the asset does not keep it
    const auto again = wallpaper->image();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

TEST(AssetBundle, AssetsOutliveTheUnloadOfTheirBundle) {
    auto bundle = AssetBundle::open(sampleBundle()).bundle;
    auto notes = bundle->loadAsset("Notes");
    bundle->unload();
    EXPECT_FALSE(bundle->loaded());
    EXPECT_EQ(bundle->loadAsset("Notes"), nullptr);
    // With the bundle object gone too, only the asset's own share keeps the bytes readable.
    bundle.reset();
    EXPECT_EQ(notes->text(), "hello bundle");
}

TEST(AssetBundle, EveryTruncationAndEveryChangedByteFailsToOpen) {
    const auto good = sampleBundle();
    for (std::size_t size = 0; size < good.size(); ++size) {
        auto cut = std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(size));
        auto opened = AssetBundle::open(cut);
        EXPECT_FALSE(opened.bundle) << "cut at " << size;
        EXPECT_NE(opened.error, "");
    }
    // Flipping the lowest bit of each byte in turn reaches the header, the index, its stored
    // checksum and the asset data.
    for (std::size_t at = 0; at < good.size(); ++at) {
        auto damaged = good;
        damaged[at] ^= 0x01;
        EXPECT_FALSE(AssetBundle::open(damaged).bundle) << "byte " << at;
    }
    auto longer = good;
    // The stored checksums still hold with an added byte; it is the comparison of the last data
    // end with the file size that refuses it.
    longer.push_back(0);
    EXPECT_FALSE(AssetBundle::open(longer).bundle);
}

// Damages that keep the index checksum right, so that the structural checks must catch them.
void put(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint64_t get(const std::vector<std::uint8_t>& b, std::size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}
// Reads the index size from offset 12 and writes a fresh CRC of header and index right behind the
// index. When a damaged size points past the end there is no place to write it, and open refuses
// such a size before it looks at the checksum.
void resealIndex(std::vector<std::uint8_t>& b) {
    const auto indexEnd = 16 + static_cast<std::size_t>(get(b, 12, 4));
    if (indexEnd + 4 > b.size()) return;
    put(b, indexEnd, crc32(std::span<const std::uint8_t>(b.data(), indexEnd)), 4);
}

TEST(AssetBundle, StructuralDamagesBehindAValidChecksumFailWithTheirReason) {
    // Two data assets "A" and "B"; the first index entry starts at 16.
    const auto good = AssetBundleWriter()
                          .add("A", AssetKind::Data, std::string_view("aaaa"))
                          .add("B", AssetKind::Data, std::string_view("bb"))
                          .finish();
    // An entry with a one-letter name takes 2 + 1 + 1 + 1 + 8 + 8 + 4 = 25 bytes: name length,
    // name, kind, reserved, offset, size, CRC. So entry B starts at 41 and the data at 70.
    constexpr std::size_t entryA = 16, kindA = entryA + 3, offsetA = entryA + 5,
                          sizeA = entryA + 13, entryB = entryA + 25;
    struct Damage {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> apply;
        const char* reason;
    };
    // The expected reason depends on the order of checks in open. With A's size cut to 3, A itself
    // passes, the next offset becomes 73, and B, stored at 74, is reported as misplaced before any
    // data checksum is computed. With count 3 the third entry finds no bytes left, hence a
    // truncated index.
    const Damage damages[] = {
        {"magic", [](auto& b) { b[0] = 'Q'; }, "not an asset bundle"},
        {"version", [](auto& b) { put(b, 4, 2, 2); }, "unsupported version 2"},
        {"huge count", [](auto& b) { put(b, 8, 0xFFFFFFFF, 4); }, "too many assets"},
        {"count past index", [](auto& b) { put(b, 8, 3, 4); }, "truncated index"},
        {"huge index size", [](auto& b) { put(b, 12, 0xFFFFFFF0, 4); }, "truncated index"},
        {"unknown kind", [](auto& b) { b[kindA] = 7; }, "unknown kind"},
        {"offset into the index", [](auto& b) { put(b, offsetA, 0, 8); }, "misplaced data"},
        {"offset past the end", [](auto& b) { put(b, offsetA, 1u << 30, 8); }, "misplaced data"},
        {"size overflowing", [](auto& b) { put(b, sizeA, ~0ull, 8); }, "truncated data"},
        {"size short", [](auto& b) { put(b, sizeA, 3, 8); }, "misplaced data"},
        {"duplicate name", [](auto& b) { b[entryB + 2] = 'A'; }, "duplicate asset A"},
        {"empty name", [](auto& b) { put(b, entryA, 0, 2); }, "bad name length"},
        {"NUL in name", [](auto& b) { b[entryA + 2] = 0; }, "NUL"},
        {"asset bytes", [](auto& b) { b[b.size() - 1] ^= 0x20; }, "checksum mismatch in asset B"},
    };
    for (const auto& damage : damages) {
        auto bytes = good;
        damage.apply(bytes);
        resealIndex(bytes);
        auto opened = AssetBundle::open(bytes);
        EXPECT_FALSE(opened.bundle) << damage.name;
        EXPECT_NE(opened.error.find(damage.reason), std::string::npos)
            << damage.name << ": " << opened.error;
    }
}

TEST(AssetBundleWriter, RefusesNamesTheReaderWouldReject) {
    AssetBundleWriter writer;
    writer.add("A", AssetKind::Data, std::string_view("x"));
    EXPECT_THROW(writer.add("A", AssetKind::Data, std::string_view("y")), std::invalid_argument);
    EXPECT_THROW(writer.add("", AssetKind::Data, std::string_view("y")), std::invalid_argument);
    EXPECT_THROW(writer.add(std::string(256, 'n'), AssetKind::Data, std::string_view("y")),
                 std::invalid_argument);
    // Refused adds leave the writer as it was, so it still finishes a valid bundle with the first
    // A alone.
    EXPECT_TRUE(AssetBundle::open(writer.finish()).bundle);
    // A bundle of no assets is 16 + 4 = 20 bytes, the least that open accepts.
    EXPECT_TRUE(AssetBundle::open(AssetBundleWriter().finish()).bundle);  // no assets at all
}

}  // namespace
}  // namespace platform::net
