/*
 * Sends each message through one switch and one mutex to the installed sink, or to stderr when
 * there is none. LogCapture works by swapping the sink for one that appends to its own lines,
 * under the same mutex, so captured lines can be read while other threads log.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::atomic<bool> g_enabled{true};
std::mutex g_mutex;  // workers of platform services may log too

Log::Sink& sink() {
    // Built on the first call, so code that logs during static initialisation still finds a
    // constructed sink.
    static Log::Sink s;
    return s;
}

void defaultSink(LogLevel level, std::string_view message) {
    const char* prefix = level == LogLevel::Info      ? ""
                         : level == LogLevel::Warning ? "warning: "
                                                      : "error: ";
    // A string_view need not end in a zero byte, so the length is passed explicitly.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

}  // namespace

void Log::write(LogLevel level, std::string_view message) {
    if (!g_enabled.load(std::memory_order_relaxed)) return;
    // The lock is held while the sink runs, which keeps lines from different threads apart. A sink
    // must therefore not log or call setSink itself, as the mutex is not recursive.
    std::lock_guard lock(g_mutex);
    if (sink())
        sink()(level, message);
    else
        defaultSink(level, message);
}

void Log::info(std::string_view message) {
    write(LogLevel::Info, message);
}
void Log::warning(std::string_view message) {
    write(LogLevel::Warning, message);
}
void Log::error(std::string_view message) {
    write(LogLevel::Error, message);
}
void Log::setEnabled(bool on) {
    g_enabled.store(on);
}
bool Log::enabled() {
    return g_enabled.load();
}

void Log::setSink(Sink s) {
    std::lock_guard lock(g_mutex);
    sink() = std::move(s);
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    previous_ = std::move(sink());
    sink() = [this](LogLevel level, std::string_view text) {
        // No lock is taken here, because write already holds the mutex when it calls the sink.
        lines_.push_back({level, std::string(text)});
    };
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    // Puts back whatever sink was found at construction, so nested captures must end in reverse
    // order of their creation.
    sink() = std::move(previous_);
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(g_mutex);
    return lines_;
}

void LogCapture::clear() {
    std::lock_guard lock(g_mutex);
    lines_.clear();
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(g_mutex);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

bool LogCapture::containsPrefix(std::string_view prefix) const {
    std::lock_guard lock(g_mutex);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.starts_with(prefix); });
}

}  // namespace platform
