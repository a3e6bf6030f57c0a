/*
 * Checks that a request completes on whichever accessor is called first, and that its result no
 * longer depends on the bundle.
 */
#include "platform/net/asset_bundle_request.h"

#include <gtest/gtest.h>

#include "platform/net/asset_bundle_writer.h"

namespace platform::net {
namespace {

std::shared_ptr<AssetBundle> bundleWithNote() {
    auto bytes = AssetBundleWriter().add("Note", AssetKind::Data, std::string_view("hi")).finish();
    return AssetBundle::open(std::move(bytes)).bundle;
}

TEST(AssetBundleRequest, FinishesWhenPolledOrRead) {
    auto bundle = bundleWithNote();
    AssetBundleRequest polled(bundle, "Note");
    EXPECT_TRUE(polled.isDone());
    bundle->unload();  // what was loaded stays
    ASSERT_NE(polled.asset(), nullptr);
    EXPECT_EQ(polled.asset()->text(), "hi");

    bundle = bundleWithNote();
    AssetBundleRequest read(bundle, "Note");
    // Reading first, with no poll before it, must give the very object the bundle hands out: the
    // pointers are compared.
    EXPECT_EQ(read.asset(), bundle->loadAsset("Note"));
    EXPECT_TRUE(read.isDone());

    // A missing name and a null bundle end alike, done and with a null asset.
    for (auto request :
         {AssetBundleRequest(bundle, "Missing"), AssetBundleRequest(nullptr, "Note")}) {
        EXPECT_EQ(request.asset(), nullptr);
        EXPECT_TRUE(request.isDone());
    }
}

}  // namespace
}  // namespace platform::net
