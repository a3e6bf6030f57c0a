// The operator switches in the store, as several servers (hosts) on one store see them.

#include "server/operations.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/console/console_store.h"
#include "server/test_dir.h"
#include "server/test_stores.h"

namespace pallix::server {
namespace {

// Dereferenced unchecked, so `text` must be a valid version.
platform::json::Version version(const char* text) {
    return *platform::json::Version::parse(text);
}

// Sets the note even when it is "", so maintenance(false) also clears the note an earlier switch
// left.
SwitchChange maintenance(bool on, std::string note = "") {
    SwitchChange change;
    change.maintenance = on;
    change.maintenanceMessage = std::move(note);
    change.now = 1000;
    return change;
}

// Leaves maintenance and its note unset. The time differs from that of maintenance(), so
// `changedAt` tells the two kinds of change apart.
SwitchChange supported(std::string text) {
    SwitchChange change;
    change.supported = std::move(text);
    change.now = 2000;
    return change;
}

// The target is "maintenance" even for a version change, so one audit query finds them all.
AuditEntry by(std::string operatorName) {
    AuditEntry entry;
    entry.at = 1000;
    entry.operatorName = std::move(operatorName);
    entry.action = "switch";
    entry.target = "maintenance";
    return entry;
}

class OperationsTest : public ::testing::TestWithParam<StoreChoice::Kind> {
  protected:
    // Declared before `store_`, which is built from its path and destroyed first.
    TestDir dir_;
    testing::TestStore store_{GetParam(), dir_.path()};
};

INSTANTIATE_TEST_SUITE_P(Stores, OperationsTest, testing::kStores, testing::storeName);

TEST_P(OperationsTest, ASwitchAtOneServerHoldsAtTheOthersFromTheirNextRead) {
    // Two stores opened on the same data stand for two servers: each Operations keeps its own
    // parse, so a switch can reach the other only through the store.
    auto firstStore = store_.open();
    auto secondStore = store_.open();
    Operations first(*firstStore, version("1.0.0.0"));
    Operations second(*secondStore, version("1.0.0.0"));
    EXPECT_FALSE(second.read().maintenance);
    EXPECT_EQ(second.read().supported, version("1.0.0.0"));  // the rules until switched

    first.change(maintenance(true, "new themes\nback at 18:00"), by("ada"));
    EXPECT_TRUE(second.read().maintenance);
    // A switch at the second keeps what the first switched.
    second.change(supported("1.2.0.0"), by("ada"));
    EXPECT_TRUE(first.read().maintenance);
    EXPECT_EQ(first.read().supported, version("1.2.0.0"));
    const OperatorSwitches after = first.change(maintenance(false), by("ada"));
    EXPECT_FALSE(second.read().maintenance);
    EXPECT_EQ(second.read().supported, version("1.2.0.0"));
    EXPECT_EQ(after.version, 3);
    EXPECT_EQ(after.changedAt, 1000);
    EXPECT_EQ(after.maintenanceMessage, "");

    second.change(supported(""), by("kim"));
    EXPECT_EQ(first.read().supported, version("1.0.0.0"));
    EXPECT_EQ(first.lastSupported(), version("1.0.0.0"));
    // Each change came with the entry that says who made it.
    const auto audit = firstStore->console().audit("maintenance", 10);
    // Four changes were made, two through each server; the newest, by kim, comes first.
    ASSERT_EQ(audit.size(), 4u);
    EXPECT_EQ(audit[0].operatorName, "kim");
}

TEST_P(OperationsTest, TheNoteAndTheSwitchesOutliveTheStoreBeingReopened) {
    {
        // The scope closes this store, so the status below can only come from what was kept.
        auto storage = store_.open();
        Operations(*storage, version("1.0.0.0"))
            .change(maintenance(true, "upgrade to 1.3"), by("ada"));
    }
    auto storage = store_.open();
    const auto status = Operations(*storage, version("1.0.0.0")).status();
    EXPECT_TRUE(status.find("Maintenance")->asBool());
    EXPECT_EQ(status.find("MaintenanceMessage")->asString(), "upgrade to 1.3");
    EXPECT_EQ(status.find("Supported")->asString(), "1.0.0.0");
    EXPECT_EQ(status.find("SupportedFrom")->asString(), "rules");
}

TEST_P(OperationsTest, ChangesMadeAtOnceAllCount) {
    auto storage = store_.open();
    std::vector<std::thread> operators;
    for (int i = 0; i < 8; ++i) {
        // Eight threads make five changes each; an update lost to a concurrent one would leave the
        // version below 40.
        operators.emplace_back([&, i] {
            for (int n = 0; n < 5; ++n)
                storage->changeSwitches(maintenance((i + n) % 2 == 0));
        });
    }
    for (auto& t : operators)
        t.join();
    EXPECT_EQ(storage->switches().version, 40);
}

TEST_P(OperationsTest, AVersionEditedByHandIntoNonsenseLeavesTheRulesInForce) {
    auto storage = store_.open();
    Operations operations(*storage, version("1.0.0.0"));
    operations.change(supported("1.5.0.0"), by("ada"));
    store_.execute("UPDATE operator_switches SET supported = 'soon', version = version + 1");
    EXPECT_EQ(operations.read().supported, version("1.0.0.0"));
}

TEST_P(OperationsTest, AToolOpensOnlyAStoreOfItsOwnSchema) {
    const auto choice = parseStore(store_.spec(), dir_.path());
    if (GetParam() == StoreChoice::Kind::Sqlite) {
        EXPECT_THROW(openStore(choice, SchemaUse::AsItIs), std::runtime_error);
        EXPECT_FALSE(std::filesystem::exists(choice.target));  // nothing made
    }
    store_.open();
    EXPECT_NO_THROW(openStore(choice, SchemaUse::AsItIs));
    store_.execute(GetParam() == StoreChoice::Kind::Sqlite
                       ? "PRAGMA user_version=2"
                       : "UPDATE schema_version SET version = 2");
    // The message is checked too, since the type alone would not tell an old schema from a store
    // that is not there: both throw std::runtime_error.
    try {
        openStore(choice, SchemaUse::AsItIs);
        FAIL() << "a tool opened an older schema";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("start this version's pallix-server"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace pallix::server
