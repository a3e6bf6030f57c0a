#pragma once
// Structured log lines, one per event: "event=draw player=12 code=0". Values with blanks or
// quotes are quoted. Callers never pass session ids or keys; nothing here can tell them apart,
// so the rule lives with the callers (and a test reads the lines back).
//
// Several processes share one standard error (the processes of --processes, a pipe or an
// O_APPEND file): each line goes out in one write(2), and a line is kept within PIPE_BUF
// (4096 bytes with its newline), which the kernel writes to a pipe whole. A line that would
// be longer has its last value shortened, the fields after it left out, and ends "cut=yes".

#include <cstddef>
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

    // The longest line, its newline included.
    static constexpr std::size_t kMaxLine = 4096;

    // Writes to standard error by default.
    ServerLog();
    explicit ServerLog(Sink sink) : sink_(std::move(sink)) {}

    void write(std::string_view event, std::initializer_list<Field> fields);

    // The line `write` hands its sink, without the newline.
    static std::string format(std::string_view event, std::initializer_list<Field> fields);

  private:
    std::mutex mutex_;
    Sink sink_;
};

// Writes `line` and a newline to standard error in one write(2).
void writeStandardErrorLine(std::string_view line);

}  // namespace pallix::server
