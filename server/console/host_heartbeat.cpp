#include "server/console/host_heartbeat.h"

#include <chrono>

#include <unistd.h>

namespace pallix::server {

namespace {

// A host silent for a minute is gone for good: its row goes.
constexpr std::int64_t kForgetAfterSeconds = 60;

}  // namespace

std::string HostHeartbeat::hostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
    return std::string(name[0] ? name : "host") + "/" + std::to_string(getpid());
}

HostHeartbeat::HostHeartbeat(ConsoleStore& store, const ServerClock& clock, ServerLog& log,
                             ReadTotals readTotals)
    : store_(store),
      clock_(clock),
      log_(log),
      readTotals_(std::move(readTotals)),
      host_(hostName()),
      startedAt_(clock.nowUnixSeconds()),
      thread_([this] {
          std::unique_lock lock(mutex_);
          while (!wake_.wait_for(lock, std::chrono::seconds(kIntervalSeconds),
                                 [this] { return stopping_; })) {
              lock.unlock();
              beatNow();
              lock.lock();
          }
      }) {
    beatNow();
}

HostHeartbeat::~HostHeartbeat() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HostHeartbeat::beatNow() {
    const std::lock_guard lock(beatMutex_);
    const std::int64_t now = clock_.nowUnixSeconds();
    try {
        history_.record(readTotals_ ? readTotals_() : std::vector<EndpointTotals>{}, now);
        store_.beat({host_, startedAt_, now, history_.json(now)}, now - kForgetAfterSeconds);
    } catch (const std::exception& e) {
        log_.write("heartbeat", {{"result", "error"}, {"what", e.what()}});
    }
}

}  // namespace pallix::server
