/*
 * Turns a script's text into a list of commands, then carries them out through a Driver. Each line
 * that is neither blank nor a comment is read left to right by a cursor that never goes back, and
 * bad words, paths and numbers end the parse with a ScriptError. Running is a separate pass over
 * the finished list, so a mistake in the last line is found before the first command acts. That
 * pass stops at the first exception and turns it into a message and an exit value.
 */
#include "platform/drive/script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace platform::drive {
namespace {

// The message in seconds() spells this limit out as 3600, so change both together.
constexpr double kLongestSeconds = 3600;
// In bytes; a file of exactly 1,048,576 still loads.
constexpr std::uintmax_t kLargestScript = 1 << 20;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// A cursor over one line. It holds a view, so the line's text must outlive it. Each read leaves
// at_ just behind what it took, and the number serves error messages alone.
class LineReader {
  public:
    LineReader(std::string_view line, int number) : line_(line), number_(number) {}

    [[noreturn]] void error(const std::string& what) const {
        throw ScriptError("line " + std::to_string(number_) + ": " + what);
    }
    void skipBlanks() {
        while (at_ < line_.size() && isBlank(line_[at_]))
            ++at_;
    }
    bool atEnd() {
        skipBlanks();
        return at_ == line_.size();
    }
    // The next word, or a quoted string; nothing at the end of the line.
    std::optional<std::string> token() {
        if (atEnd()) return std::nullopt;
        // A quoted "" gives an empty string, which callers can tell from the nullopt of a finished
        // line.
        if (line_[at_] == '"') return quoted();
        const std::size_t start = at_;
        // A quote inside a word is an ordinary character here: ab"c d" is read as the two words
        // ab"c and d".
        while (at_ < line_.size() && !isBlank(line_[at_]))
            ++at_;
        return std::string(line_.substr(start, at_ - start));
    }
    // The rest of the line: one quoted string, or the words as written.
    std::string rest() {
        if (atEnd()) return {};
        if (line_[at_] == '"') {
            std::string text = quoted();
            if (!atEnd()) error("text after the closing quote");
            return text;
        }
        // Unquoted text keeps its inner blanks and its backslashes; escapes work only in quotes.
        std::string_view text = line_.substr(at_);
        while (!text.empty() && isBlank(text.back()))
            text.remove_suffix(1);
        at_ = line_.size();
        return std::string(text);
    }
    void end(std::string_view command) {
        if (!atEnd()) error(std::string(command) + " takes no more than that");
    }

  private:
    std::string quoted() {
        std::string out;
        // Enters with at_ on the opening quote, hence the step before the first character.
        for (++at_; at_ < line_.size(); ++at_) {
            char c = line_[at_];
            if (c == '"') {
                ++at_;
                // Refuses "a"b, which would otherwise split into two words without a blank between
                // them.
                if (at_ < line_.size() && !isBlank(line_[at_]))
                    error("a blank must follow a quote");
                return out;
            }
            if (c == '\\') {
                // A backslash that ends the line leaves the loop and is reported as an unclosed
                // quote.
                if (++at_ == line_.size()) break;
                switch (line_[at_]) {
                    case 'n':
                        out += '\n';
                        break;
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    default:
                        error(std::string("unknown escape \\") + line_[at_]);
                }
                continue;
            }
            out += c;
        }
        error("a quote is not closed");
    }

    std::string_view line_;
    std::size_t at_ = 0;
    int number_;
};

// strtod stops at the first character it can't use, so "5s" yields 5 with end on the s and is
// refused. An empty word needs its own test, since end then points at the terminator as it does
// after a full number. Zero passes for advance but not as a waiting limit.
double seconds(LineReader& reader, const std::string& word, bool zeroAllowed) {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    const bool inRange = zeroAllowed ? value >= 0 : value > 0;
    if (word.empty() || *end || !std::isfinite(value) || !inRange || value > kLongestSeconds)
        reader.error("\"" + word + "\" is not a number of seconds (" +
                     (zeroAllowed ? "0" : "above 0") + " to 3600)");
    return value;
}

// Parses the path only to check it and keeps the text. A PathError becomes a ScriptError that
// carries the line number.
std::string pathArgument(LineReader& reader, std::string_view command) {
    auto word = reader.token();
    if (!word) reader.error(std::string(command) + " needs an object path");
    try {
        ObjectPath::parse(*word);
    } catch (const PathError& e) {
        reader.error(e.what());
    }
    return *word;
}

Command parseLine(std::string_view line, int number) {
    LineReader reader(line, number);
    Command command;
    command.line = number;
    command.source = std::string(line);
    // The line must hold a non-blank character, or this would dereference an empty optional;
    // parseScript skips the others.
    const std::string word = *reader.token();
    if (word == "wait-for" || word == "tap") {
        command.kind = word == "tap" ? CommandKind::Tap : CommandKind::WaitFor;
        command.path = pathArgument(reader, word);
        // Without a limit, seconds keeps the default set in Command.
        if (auto limit = reader.token()) command.seconds = seconds(reader, *limit, false);
        reader.end(word);
    } else if (word == "expect-active") {
        command.kind = CommandKind::ExpectActive;
        command.path = pathArgument(reader, word);
        reader.end(word);
    } else if (word == "expect-text") {
        command.kind = CommandKind::ExpectText;
        command.path = pathArgument(reader, word);
        // Tested before rest(), which returns an empty string both for "" and for a missing text.
        if (reader.atEnd()) reader.error("expect-text needs a text (\"\" for none)");
        command.text = reader.rest();
    } else if (word == "advance") {
        command.kind = CommandKind::Advance;
        auto amount = reader.token();
        if (!amount) reader.error("advance needs a number of seconds");
        command.seconds = seconds(reader, *amount, true);
        reader.end(word);
    } else if (word == "screenshot") {
        command.kind = CommandKind::Screenshot;
        auto file = reader.token();
        if (!file || file->empty()) reader.error("screenshot needs a file name");
        command.path = *file;
        reader.end(word);
    } else if (word == "tree") {
        command.kind = CommandKind::Tree;
        reader.end(word);
    } else if (word == "log") {
        command.kind = CommandKind::Log;
        command.text = reader.rest();
    } else {
        reader.error("unknown command \"" + word + "\"");
    }
    return command;
}

}  // namespace

std::vector<Command> parseScript(std::string_view text) {
    std::vector<Command> commands;
    int number = 0;
    std::size_t start = 0;
    // "<=" lets a text that ends in a newline yield one last empty line, which is skipped; start
    // then passes the size and ends the loop.
    while (start <= text.size()) {
        std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) newline = text.size();
        std::string_view line = text.substr(start, newline - start);
        start = newline + 1;
        // Counted before any line is skipped, so the numbers agree with an editor's.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;
        // strtod reads a C string, so a number followed by a NUL and more text would pass as
        // complete.
        if (line.find('\0') != std::string_view::npos)
            throw ScriptError("line " + std::to_string(number) + ": a NUL byte");
        commands.push_back(parseLine(line, number));
    }
    return commands;
}

std::vector<Command> loadScript(const std::filesystem::path& file) {
    // The error_code overloads keep file system errors from leaving as another exception type.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw ScriptError("no script file at " + file.string());
    if (std::filesystem::file_size(file, ec) > kLargestScript)
        throw ScriptError(file.string() + " is larger than a script can be (1 MiB)");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that did not open leaves in failed without eof. An empty file sets the failure flag
    // on text instead, so it passes and gives no commands.
    if (!in && !in.eof()) throw ScriptError("cannot read " + file.string());
    try {
        return parseScript(text.str());
    } catch (const ScriptError& e) {
        throw ScriptError(file.string() + ": " + e.what());
    }
}

int runScript(Driver& driver, const std::vector<Command>& commands, std::ostream& out,
              std::ostream& err) {
    for (const Command& c : commands) {
        try {
            switch (c.kind) {
                case CommandKind::WaitFor: {
                    const double before = driver.elapsedSeconds();
                    driver.waitFor(c.path, c.seconds);
                    char took[32];
                    // Only the difference counts: from 10.25 to 11.75 prints "1.50".
                    std::snprintf(took, sizeof took, "%.2f", driver.elapsedSeconds() - before);
                    out << "wait-for " << c.path << ": " << took << " s\n";
                    break;
                }
                case CommandKind::Tap:
                    driver.tap(c.path, c.seconds);
                    break;
                case CommandKind::ExpectText:
                    driver.expectText(c.path, c.text);
                    break;
                case CommandKind::ExpectActive:
                    driver.expectActive(c.path);
                    break;
                case CommandKind::Advance:
                    driver.advance(c.seconds);
                    break;
                case CommandKind::Screenshot:
                    out << "screenshot " << driver.screenshot(c.path).string() << '\n';
                    break;
                case CommandKind::Tree:
                    out << driver.tree();
                    break;
                case CommandKind::Log:
                    out << c.text << '\n';
                    break;
            }
        } catch (const DriveFailure& e) {
            // Flushed before err is written, so that the output of earlier steps comes first when
            // both go to one terminal.
            out.flush();
            err << "drive: line " << c.line << ": " << e.message() << "\nobject tree:\n"
                << e.tree();
            return 1;
        } catch (const std::exception& e) {
            out.flush();
            // These exceptions bring no object tree, so the script line is quoted instead.
            err << "drive: line " << c.line << ": " << c.source << ": " << e.what() << '\n';
            return 1;
        }
        // Shows each step's output before the next one, which may run long.
        out.flush();
    }
    return 0;
}

}  // namespace platform::drive
