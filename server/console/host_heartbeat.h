#pragma once
// Tells the store every few seconds that this server lives and what it answered lately, so
// that the console, wherever it is opened, shows every host and the calls of all of them.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/console/call_history.h"
#include "server/console/console_store.h"
#include "server/server_clock.h"
#include "server/server_log.h"

namespace pallix::server {

class HostHeartbeat {
  public:
    using ReadTotals = std::function<std::vector<EndpointTotals>()>;
    static constexpr int kIntervalSeconds = 5;

    // Beats before it returns, so that the host is listed from its start, then every interval
    // until destroyed. A store that fails is logged and tried again at the next beat.
    HostHeartbeat(ConsoleStore& store, const ServerClock& clock, ServerLog& log,
                  ReadTotals readTotals);
    ~HostHeartbeat();
    HostHeartbeat(const HostHeartbeat&) = delete;
    HostHeartbeat& operator=(const HostHeartbeat&) = delete;

    // Out of turn, on this thread: the totals read now, the row written.
    void beatNow();

    // "hostname/pid".
    static std::string hostName();

  private:
    ConsoleStore& store_;
    const ServerClock& clock_;
    ServerLog& log_;
    ReadTotals readTotals_;
    std::string host_;
    std::int64_t startedAt_;
    std::mutex beatMutex_;  // one beat at a time: the history is the beats' own
    CallHistory history_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is set
};

}  // namespace pallix::server
