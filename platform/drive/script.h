#pragma once
// Automation scripts: one command a line, run in order by a Driver.
//
//   wait-for PATH [SECONDS]   frames until PATH is active (default 30 virtual seconds)
//   tap PATH [SECONDS]        a tap at the centre of PATH, through the event system, once it
//                             would reach PATH (waiting at most 30 virtual seconds)
//   expect-text PATH TEXT     PATH shows exactly TEXT (the rest of the line)
//   expect-active PATH        PATH exists and is active
//   advance SECONDS           frames covering SECONDS of virtual time
//   screenshot FILE           the canvas as a PNG (relative to the screenshot directory)
//   tree                      prints the object tree
//   log TEXT                  prints TEXT
//
// Blank lines and lines starting with "#" are skipped. A PATH, FILE or TEXT holding blanks
// (or, for TEXT, nothing) is written in double quotes, where \" \\ and \n are escapes.
// Paths are those of object_path.h. Seconds are at most an hour.

#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive/driver.h"

namespace platform::drive {

class ScriptError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

enum class CommandKind { WaitFor, Tap, ExpectText, ExpectActive, Advance, Screenshot, Tree, Log };

struct Command {
    CommandKind kind = CommandKind::Log;
    int line = 0;        // 1-based, in the script
    std::string source;  // the line as written
    std::string path;    // or the screenshot's file
    std::string text;
    double seconds = DriverOptions::kDefaultWaitSeconds;
};

// Every line is checked before anything runs: ScriptError names the first bad line
// ("line 3: ...").
std::vector<Command> parseScript(std::string_view text);
// ScriptError also for a file that cannot be read.
std::vector<Command> loadScript(const std::filesystem::path& file);

// Runs the commands in order, printing what they show to `out`. At the first step that fails
// it prints the failure and the object tree to `err` and returns 1; 0 when all passed.
int runScript(Driver& driver, const std::vector<Command>& commands, std::ostream& out,
              std::ostream& err);

}  // namespace platform::drive
