#pragma once
// What the soak's logs said that a player or an operator would call a fault: the app's errors,
// the server's error and fatal lines and its calls answered with a code other than 0. While the
// soak provokes something (maintenance, a video closed early, a server restart) it names it,
// and the errors meanwhile count as provoked; every other error is unexpected. The app's
// warnings (some are diagnostics it writes at every scene change) are only tallied by tag.
//
//   LogWatch watch;                       // the app's log goes here while it lives
//   options.logSink = watch.serverSink();
//   { auto p = watch.provoking("maintenance"); ... }
//   EXPECT_TRUE(watch.unexpected().empty());

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/log.h"
#include "server/server_log.h"

namespace Pallix::E2e {

class LogWatch {
  public:
    // Switches the app's log on (a release build keeps it off) and takes its lines.
    LogWatch();
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // For the server's options; callable from its worker threads.
    pallix::server::ServerLog::Sink serverSink();

    class Provoking {
      public:
        ~Provoking();
        Provoking(const Provoking&) = delete;
        Provoking& operator=(const Provoking&) = delete;

      private:
        friend class LogWatch;
        explicit Provoking(LogWatch& watch) : watch_(watch) {}
        LogWatch& watch_;
    };
    // Lines from now until the result goes are provoked by `what`.
    [[nodiscard]] Provoking provoking(std::string what);

    // Provoked lines by what provoked them.
    std::map<std::string, std::size_t> provoked() const;
    // The first unexpected lines (at most kKept) and how many there were in all.
    std::vector<std::string> unexpected() const;
    std::size_t unexpectedCount() const;
    // The app's warnings by their tag (the text before the first ']' or ':').
    std::map<std::string, std::size_t> warnings() const;

    static constexpr std::size_t kKept = 50;

    // A server line worth a look: an error, a fatal one, a call answered with a code.
    static bool notableServerLine(std::string_view line);

  private:
    void note(std::string line);
    void tallyWarning(std::string_view text);

    mutable std::mutex mutex_;
    std::string provoking_;
    std::map<std::string, std::size_t> provoked_;
    std::map<std::string, std::size_t> warnings_;
    std::vector<std::string> unexpected_;
    std::size_t unexpectedCount_ = 0;
    bool logWasOn_;
};

}  // namespace Pallix::E2e
