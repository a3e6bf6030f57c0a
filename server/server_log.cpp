/*
 * Builds each log line in full before taking the lock, then hands it to the sink under the lock,
 * so lines from several threads never mix.
 */
#include "server/server_log.h"

#include <iostream>

namespace pallix::server {

namespace {

// An empty value is written as "" so that the key still has a visible value. Line breaks are
// escaped or blanked, which keeps one event on one line.
void appendValue(std::string& line, const std::string& value) {
    const bool plain = !value.empty() && value.find_first_of(" \"=\\\n\r\t") == std::string::npos;
    if (plain) {
        line += value;
        return;
    }
    line += '"';
    for (char c : value) {
        if (c == '"' || c == '\\') line += '\\';
        if (c == '\n') {
            line += "\\n";
            continue;
        }
        if (c == '\r' || c == '\t') c = ' ';
        line += c;
    }
    line += '"';
}

}  // namespace

ServerLog::ServerLog() : sink_([](const std::string& line) { std::cerr << line << '\n'; }) {}

void ServerLog::write(std::string_view event, std::initializer_list<Field> fields) {
    std::string line = "event=";
    line += event;
    for (const auto& [key, value] : fields) {
        line += ' ';
        line += key;
        line += '=';
        appendValue(line, value);
    }
    const std::lock_guard lock(mutex_);
    sink_(line);
}

}  // namespace pallix::server
