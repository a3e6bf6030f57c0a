#pragma once
// Structured log lines, one per event: "event=draw player=12 code=0". Values with blanks or
// quotes are quoted. Callers never pass session ids or keys; nothing here can tell them apart,
// so the rule lives with the callers (and a test reads the lines back).

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace pallix::server {

class ServerLog {
  public:
    using Sink = std::function<void(const std::string& line)>;
    using Field = std::pair<std::string_view, std::string>;

    // Writes to standard error by default.
    ServerLog();
    explicit ServerLog(Sink sink) : sink_(std::move(sink)) {}

    void write(std::string_view event, std::initializer_list<Field> fields);

  private:
    std::mutex mutex_;
    Sink sink_;
};

}  // namespace pallix::server
