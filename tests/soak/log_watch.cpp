/*
 * Sorts log lines into tallied warnings, provoked errors and unexpected ones. App lines arrive
 * through the sink the constructor sets, server lines through the one serverSink() hands out; both
 * pass errors to note(), which files them by the name provoking() left. One mutex guards that
 * name, the tallies and the kept lines, since server threads log too.
 */
#include "tests/soak/log_watch.h"

#include <cstdlib>
#include <utility>

namespace Pallix::E2e {

LogWatch::LogWatch() : logWasOn_(platform::Log::enabled()) {
    platform::Log::setSink([this](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Warning) tallyWarning(text);
        if (level == platform::LogLevel::Error) note("app error: " + std::string(text));
    });
    // The app switches its log at the start as $PALLIX_LOG says; a release build's is off.
    setenv("PALLIX_LOG", "1", 1);
    platform::Log::setEnabled(true);
}

LogWatch::~LogWatch() {
    // The sink captures this, so it is replaced before the members go.
    platform::Log::setSink({});
    platform::Log::setEnabled(logWasOn_);
}

pallix::server::ServerLog::Sink LogWatch::serverSink() {
    return [this](const std::string& line) {
        if (notableServerLine(line)) note("server: " + line);
    };
}

bool LogWatch::notableServerLine(std::string_view line) {
    if (line.starts_with("event=error") || line.starts_with("event=fatal")) return true;
    if (!line.starts_with("event=call ")) return false;
    const auto at = line.find(" code=");
    if (at == std::string_view::npos) return true;  // a call line without its code
    // In "event=call endpoint=Launch code=0", at is 26 and the value starts at 32; with no space
    // after it, the huge count is cut at the line's end, giving "0".
    const std::string_view code = line.substr(at + 6, line.find(' ', at + 6) - at - 6);
    return code != "0";
}

LogWatch::Provoking LogWatch::provoking(std::string what) {
    const std::lock_guard lock(mutex_);
    provoking_ = std::move(what);
    return Provoking(*this);
}

LogWatch::Provoking::~Provoking() {
    const std::lock_guard lock(watch_.mutex_);
    // One name is held at a time, so ending a Provoking clears whichever is current.
    watch_.provoking_.clear();
}

void LogWatch::note(std::string line) {
    const std::lock_guard lock(mutex_);
    if (!provoking_.empty()) {
        ++provoked_[provoking_];
        return;
    }
    ++unexpectedCount_;
    if (unexpected_.size() < kKept) unexpected_.push_back(std::move(line));
}

void LogWatch::tallyWarning(std::string_view text) {
    const auto end = text.find_first_of("]:");
    const std::lock_guard lock(mutex_);
    // The delimiter stays in the tag: "[Ads] late" counts under "[Ads]". When neither is found,
    // npos takes the whole text; npos + 1 would wrap to 0 and give an empty tag.
    ++warnings_[std::string(text.substr(0, end == std::string_view::npos ? end : end + 1))];
}

std::map<std::string, std::size_t> LogWatch::warnings() const {
    const std::lock_guard lock(mutex_);
    return warnings_;
}

std::map<std::string, std::size_t> LogWatch::provoked() const {
    const std::lock_guard lock(mutex_);
    return provoked_;
}

std::vector<std::string> LogWatch::unexpected() const {
    const std::lock_guard lock(mutex_);
    return unexpected_;
}

std::size_t LogWatch::unexpectedCount() const {
    const std::lock_guard lock(mutex_);
    return unexpectedCount_;
}

}  // namespace Pallix::E2e
