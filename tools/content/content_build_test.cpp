/*
 * Runs whole builds into temporary folders and compares what lands on disk with the name table,
 * the content plan and the results of earlier builds. The cases mostly call buildContent with the
 * same small options, while the one-image case goes through planContent and packAll itself, since
 * it has to swap a draw function between two packings. Changes show up as differing hashes, file
 * bytes or catalogue text. Runs that must fail are judged by what they leave in the folder. No
 * case depends on another, as each makes its own folder.
 */
#include "tools/content/content_build.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/content/bundle_names.h"
#include "app/content/engine_env.h"
#include "platform/crypto/digest.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/json/reader.h"
#include "platform/net/asset_bundle.h"
#include "platform/net/crc32.h"
#include "tools/content/content_output.h"

namespace Pallix::Content {
namespace {

namespace fs = std::filesystem;

// Small art and two cards keep a full 18-bundle build quick under the sanitizers.
ContentOptions smallOptions() {
    ContentOptions o;
    o.cardCount = 2;
    // The values are matched by position, so a change to the member order of ArtSizes has to be
    // repeated here.
    o.sizes = {{54, 96}, {16, 16}, {54, 96}, {64, 20}, {54, 14}, {8, 8}};
    return o;
}

using platform::testing::TempDir;

// A file that cannot be opened gives an empty vector, not an error, so callers must let an empty
// result fail their own checks.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keyed by name so that two builds compare whatever their order. Bundles sharing a name would
// collapse into one entry.
std::map<std::string, std::string> hashesByName(const std::vector<PackedBundle>& bundles) {
    std::map<std::string, std::string> out;
    for (const auto& b : bundles)
        out[std::string(b.readable)] = b.hash.toString();
    return out;
}

// Only the bundle `moved` has a new hash; every other one kept its own.
void expectOnlyMoved(const std::map<std::string, std::string>& before,
                     const std::map<std::string, std::string>& after, const std::string& moved) {
    // The walk covers the names in `before`: one missing from `after` makes at() throw and fails
    // the test, but an extra one goes unnoticed, so callers that care check the size too.
    for (const auto& [name, hash] : before) {
        if (name == moved)
            EXPECT_NE(after.at(name), hash);
        else
            EXPECT_EQ(after.at(name), hash) << name;
    }
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST(ContentBuild, CatalogueListsEveryBundleWithTheHashAndCrcOfItsFile) {
    TempDir dir;
    const auto bundles = buildContent(dir.path(), smallOptions(), 4);

    const auto catalogue = platform::json::parse(readText(dir.path() / "catalogue.json"));
    const auto& entries = catalogue.asObject().find("AssetBundle")->asArray();
    // Eight themes with two bundles each, plus Header and BannerNode. This must stop the test on a
    // mismatch, because the loop uses the same index for the name table.
    ASSERT_EQ(entries.size(), 18u);
    const auto& names = BundleNames::All();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i].asObject();
        const std::string& storage = e.find("Name")->asString();
        EXPECT_EQ(storage, names[i].storage);
        // The path is put together by hand, not with bundlePath, so that a mistake in that
        // function cannot hide itself here.
        const fs::path file = dir.path() / "assets" / EngineEnv::AssetBundleDirectoryName() /
                              (lower(storage) + ".asset");
        const auto bytes = readBytes(file);
        ASSERT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(e.find("CRC")->asInteger(), platform::net::crc32(bytes)) << names[i].readable;
        const auto digest = platform::crypto::sha256(bytes);
        platform::net::Hash128 expected;
        // The catalogue hash is the first 16 of the 32 bytes of the file's SHA-256.
        std::copy_n(digest.begin(), 16, expected.bytes.begin());
        EXPECT_EQ(e.find("Hash")->asString(), expected.toString()) << names[i].readable;

        const auto readable = std::string(names[i].readable);
        const std::int64_t type = e.find("Type")->asInteger();
        // ThameNum has to give nothing for a name like "Thame_05_Banner", or the banner would be
        // expected to have type 1.
        if (BundleNames::ThameNum(readable))
            EXPECT_EQ(type, 1) << readable;
        else if (readable.ends_with("_Banner"))
            EXPECT_EQ(type, 0) << readable;
        else if (readable == "Header")
            EXPECT_EQ(type, 2);
        else
            EXPECT_EQ(type, 3) << readable;
    }
    EXPECT_EQ(bundles.size(), 18u);
    // The scratch folder's destructor has run by the time buildContent returns.
    EXPECT_FALSE(fs::exists(dir.path() / ".content-scratch"));
}

TEST(ContentBuild, BundlesOpenAndHoldTheAssetsTheScreensLoad) {
    TempDir dir;
    const ContentOptions options = smallOptions();
    const auto bundles = buildContent(dir.path(), options, 4);

    std::map<std::string, std::set<std::string>> expected;
    for (int t = 1; t <= 8; ++t) {
        auto& thame = expected[BundleNames::ThameName(t)];
        // With two cards a theme bundle holds five assets: two wallpapers, two buttons and the
        // background.
        for (int k = 1; k <= options.cardCount; ++k) {
            thame.insert("Wallpaper_" + std::to_string(k));
            thame.insert("Button_" + std::to_string(k));
        }
        thame.insert("Background");
        expected[BundleNames::BannerName(t)] = {"Banner"};
        expected["Header"].insert("Header_" + std::to_string(t));
    }
    expected["BannerNode"] = {"BannerNode"};

    for (const auto& b : bundles) {
        auto opened = platform::net::AssetBundle::open(readBytes(bundlePath(dir.path(), b)));
        ASSERT_TRUE(opened.bundle) << b.readable << ": " << opened.error;
        const auto names = opened.bundle->assetNames();
        // Compared as sets, so asset order is free. A bundle name absent from `expected` yields an
        // empty set there and fails if the bundle holds anything.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
                  expected[std::string(b.readable)])
            << b.readable;
        for (const auto& name : names) {
            const auto image = opened.bundle->loadAsset(name)->image();
            ASSERT_TRUE(image) << b.readable << "/" << name;
            EXPECT_FALSE(image->empty());
        }
    }
    // Sizes as asked, portrait wallpapers.
    const auto thame =
        platform::net::AssetBundle::open(readBytes(bundlePath(dir.path(), bundles[0])));
    const auto wallpaper = thame.bundle->loadAsset("Wallpaper_1")->image();
    EXPECT_EQ(wallpaper->width, options.sizes.wallpaper.width);
    EXPECT_EQ(wallpaper->height, options.sizes.wallpaper.height);
}

TEST(ContentBuild, RebuildingUnchangedContentGivesIdenticalBytes) {
    TempDir a, b;
    buildContent(a.path(), smallOptions(), 4);
    // One worker against four: the output must not depend on which thread finishes first.
    buildContent(b.path(), smallOptions(), 1);

    EXPECT_EQ(readText(a.path() / "catalogue.json"), readText(b.path() / "catalogue.json"));
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a.path() / "assets")) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // The path relative to the first folder keeps its "assets" part, so it can be appended to
        // the second. A missing twin reads as empty and fails the comparison.
        const fs::path twin = b.path() / fs::relative(entry.path(), a.path());
        EXPECT_EQ(readBytes(entry.path()), readBytes(twin)) << twin;
    }
    // Without the count, an empty folder would pass the loop unchecked.
    EXPECT_EQ(files, 18u);
}

TEST(ContentBuild, ChangingOneImageChangesOnlyItsBundlesHash) {
    TempDir scratch;
    const PngEncoder encoder(scratch.path());
    auto plans = planContent(smallOptions());
    const auto before = hashesByName(packAll(plans, encoder, 4));

    // Both this and `wallpaper` must be references, since a copy would leave `plans` as it was and
    // the second packing would match the first.
    auto& thame3 = *std::find_if(plans.begin(), plans.end(),
                                 [](const BundlePlan& p) { return p.readable == "Thame_03"; });
    auto& wallpaper = *std::find_if(thame3.assets.begin(), thame3.assets.end(),
                                    [](const AssetSource& a) { return a.name == "Wallpaper_2"; });
    // The capture copies the old function before the assignment replaces it. Captured by
    // reference, the new function would call itself without end.
    wallpaper.draw = [draw = wallpaper.draw] {
        auto image = draw();
        image.rgba[0] ^= 0x01;  // one pixel, one bit
        return image;
    };
    const auto after = hashesByName(packAll(plans, encoder, 4));
    expectOnlyMoved(before, after, "Thame_03");
}

TEST(ContentBuild, OneThemeBuildDrawsItsBundlesAndKeepsTheOthersListed) {
    const auto namesOf = [](const std::vector<PackedBundle>& bundles) {
        std::vector<std::string> names;
        for (const auto& b : bundles)
            names.emplace_back(b.readable);
        return names;
    };
    ContentOptions only5 = smallOptions();
    only5.onlyThame = 5;
    {
        TempDir empty;
        // With no earlier files to read back, only the four bundles drawn in this run are listed.
        EXPECT_EQ(
            namesOf(buildContent(empty.path(), only5, 2)),
            (std::vector<std::string>{"Thame_05", "Thame_05_Banner", "Header", "BannerNode"}));
    }
    TempDir dir;
    const auto full = hashesByName(buildContent(dir.path(), smallOptions(), 4));
    const std::string catalogue = readText(dir.path() / "catalogue.json");
    // Unchanged art: the same catalogue.
    buildContent(dir.path(), only5, 2);
    EXPECT_EQ(readText(dir.path() / "catalogue.json"), catalogue);
    // A theme with more cards: only its bundle moves on.
    only5.cardCount = 3;
    // A third card adds Wallpaper_3 and Button_3 to Thame_05. Its banner, Header and BannerNode
    // are redrawn as well but must come out with their old hashes, and the other 14 are read back
    // from disk.
    const auto after = hashesByName(buildContent(dir.path(), only5, 2));
    ASSERT_EQ(after.size(), 18u);
    expectOnlyMoved(full, after, "Thame_05");
}

TEST(ContentBuild, OneThemeBuildRefusesAForeignFileWhereABundleBelongs) {
    TempDir dir;
    const auto full = buildContent(dir.path(), smallOptions(), 4);
    const std::string catalogue = readText(dir.path() / "catalogue.json");
    // The first bundle is not one of those a theme 5 build redraws, so its file is read back. The
    // temporary stream closes at the end of the statement, so the text is on disk before the build
    // starts.
    std::ofstream(bundlePath(dir.path(), full[0]), std::ios::trunc) << "not a bundle";
    ContentOptions only5 = smallOptions();
    only5.onlyThame = 5;
    EXPECT_THROW(buildContent(dir.path(), only5, 2), std::runtime_error);
    // The refusal comes while earlier bundles are being gathered, before writeContent is called.
    EXPECT_EQ(readText(dir.path() / "catalogue.json"), catalogue);
}

TEST(ContentBuild, BadOptionsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        int cards;
        std::optional<int> only;
    };
    // No cards at all, then the theme numbers just outside 1..8 on either side.
    for (const Case c : {Case{0, std::nullopt}, Case{2, 0}, Case{2, 9}}) {
        TempDir dir;
        ContentOptions options = smallOptions();
        options.cardCount = c.cards;
        options.onlyThame = c.only;
        EXPECT_THROW(buildContent(dir.path(), options, 1), std::invalid_argument);
        // Holds because planContent throws before the scratch folder is made, so even that must
        // not appear.
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

TEST(ContentBuild, AFailedWriteLeavesTheEarlierBuildWhole) {
    TempDir dir;
    const auto first = buildContent(dir.path(), smallOptions(), 4);
    const std::string catalogue = readText(dir.path() / "catalogue.json");
    // A directory where the Header bundle's staging file belongs makes its write fail after
    // the theme bundles before it were staged.
    const auto header = std::find_if(first.begin(), first.end(),
                                     [](const PackedBundle& b) { return b.readable == "Header"; });
    fs::path blocked = bundlePath(dir.path(), *header);
    // += appends to the whole file name, giving "name.asset.part"; replace_extension would drop
    // ".asset".
    blocked += ".part";
    // The child keeps the folder from being empty, so a plain remove cannot clear it out of the
    // way.
    fs::create_directories(blocked / "x");

    auto changed = smallOptions();
    // The extra card alters the theme bundles, so one renamed into place too early would differ
    // from the first build's bytes below.
    changed.cardCount = 3;
    EXPECT_THROW(buildContent(dir.path(), changed, 4), std::runtime_error);

    EXPECT_EQ(readText(dir.path() / "catalogue.json"), catalogue);
    for (const auto& b : first)
        EXPECT_EQ(readBytes(bundlePath(dir.path(), b)), b.bytes) << b.readable;
    // The test's own obstacle ends in ".part" too and must go before the search for leftover
    // staging files.
    fs::remove_all(blocked);
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().string().ends_with(".part")) << entry.path();
}

}  // namespace
}  // namespace Pallix::Content
