#include "server/server_log.h"

#include <cerrno>

#include <unistd.h>

namespace pallix::server {

namespace {

constexpr std::string_view kCut = " cut=yes";

// A quoted value's byte as it is written.
void appendQuoted(std::string& line, char c) {
    if (c == '"' || c == '\\') line += '\\';
    if (c == '\n') {
        line += "\\n";
        return;
    }
    if (c == '\r' || c == '\t') c = ' ';
    line += c;
}

void appendValue(std::string& line, std::string_view value) {
    const bool plain = !value.empty() && value.find_first_of(" \"=\\\n\r\t") == std::string::npos;
    if (plain) {
        line += value;
        return;
    }
    line += '"';
    for (char c : value)
        appendQuoted(line, c);
    line += '"';
}

// " key=\"value...\"", the value cut where the field would outgrow `room`; empty when not
// even the key fits.
std::string shortenedField(std::string_view key, std::string_view value, std::size_t room) {
    constexpr std::string_view kEnd = "...\"";
    std::string field = " ";
    field += key;
    field += "=\"";
    if (field.size() + kEnd.size() > room) return {};
    std::string next;
    for (char c : value) {
        next.clear();
        appendQuoted(next, c);
        if (field.size() + next.size() + kEnd.size() > room) break;
        field += next;
    }
    field += kEnd;
    return field;
}

}  // namespace

ServerLog::ServerLog() : sink_([](const std::string& line) { writeStandardErrorLine(line); }) {}

std::string ServerLog::format(std::string_view event, std::initializer_list<Field> fields) {
    constexpr std::size_t kBudget = kMaxLine - 1;  // the newline
    std::string line = "event=";
    line += event;
    for (const auto& [key, value] : fields) {
        std::string field = " ";
        field += key;
        field += '=';
        appendValue(field, value);
        if (line.size() + field.size() <= kBudget) {
            line += field;
            continue;
        }
        if (line.size() + kCut.size() < kBudget) {
            line += shortenedField(key, value, kBudget - line.size() - kCut.size());
        }
        line += kCut;
        break;
    }
    // Only an event name near the limit itself can still be too long.
    if (line.size() > kBudget) line.resize(kBudget);
    return line;
}

void ServerLog::write(std::string_view event, std::initializer_list<Field> fields) {
    const std::string line = format(event, fields);
    const std::lock_guard lock(mutex_);
    sink_(line);
}

void writeStandardErrorLine(std::string_view line) {
    std::string whole(line);
    whole += '\n';
    std::size_t written = 0;
    // One write for the whole line; only a write cut short by a signal or a full disk
    // continues with the rest.
    while (written < whole.size()) {
        const ssize_t n = ::write(STDERR_FILENO, whole.data() + written, whole.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // nowhere to report a log that cannot be written
        }
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace pallix::server
