#pragma once
// The engine's log: three levels and one global on/off switch. Output goes to a sink
// (stderr by default); tests capture lines with LogCapture.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // The global switch: while off, nothing reaches the sink.
    static void setEnabled(bool on);
    static bool enabled();

    // Replaces the sink; an empty sink restores the default (stderr).
    static void setSink(Sink sink);
};

// Collects every line written while it lives (whatever the switch says is still dropped
// while the switch is off). Restores the previous sink when it goes.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy: workers of platform services may be logging while the owner reads.
    std::vector<Line> lines() const;
    bool contains(std::string_view text) const;  // a line equal to text
    bool containsPrefix(std::string_view prefix) const;
    void clear();

  private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace platform
