#pragma once
// The operator switches as the calls see them: every call reads them from the store once (a
// versioned read of one row), so that a switch made at any process of any host holds
// everywhere from the next call. The supported version falls back to SupportedVersion of the
// rules while no switch names one.
//
// A data directory of an older server kept its switches in "operations.json": the first
// start on a store that was never switched takes them into the store and renames the file to
// "operations.json.imported".

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "platform/json/version.h"
#include "server/server_log.h"
#include "server/storage.h"

namespace pallix::server {

struct AuditEntry;  // server/console/console_store.h

class Operations {
  public:
    Operations(Storage& storage, platform::json::Version rulesSupported);

    struct InForce {
        bool maintenance = false;
        std::string maintenanceMessage;  // the notice a maintenance answer carries
        platform::json::Version supported;
    };
    // One read of the store; throws what the store throws.
    InForce read();
    // The supported version of the last read: what an answer carries when the store failed.
    platform::json::Version lastSupported() const;

    // The switches after `change`, made in the store, with the audit entry that records who
    // made it in the same transaction.
    OperatorSwitches change(const SwitchChange& change, const AuditEntry& audit);
    // The switches and where the version in force comes from (see describe()).
    platform::json::Object status();

    const platform::json::Version& rulesSupported() const { return rulesSupported_; }

  private:
    platform::json::Version inForceSupported(const OperatorSwitches& switches);

    Storage& storage_;
    const platform::json::Version rulesSupported_;
    mutable std::mutex mutex_;
    // The version text last parsed, by the switches' version that carried it.
    std::int64_t parsedAt_ = -1;
    platform::json::Version parsed_;
    platform::json::Version last_;
};

// "operations.json" in the data directory.
std::filesystem::path operationsFile(const std::filesystem::path& dataDir);

// Takes the switches of an older server's operations.json into a store that was never
// switched. std::runtime_error naming the file when it is not such a state (nothing changes).
void importOperationsFile(const std::filesystem::path& dataDir, Storage& storage, std::int64_t now,
                          ServerLog& log);

}  // namespace pallix::server
