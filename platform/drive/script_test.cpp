/*
 * Covers the drive script in three stages: text into commands, a file into commands, and commands
 * run against a small live scene. The parse tests compare whole command records and exact error
 * texts, so a change in the parser's wording shows up here. The run fixture builds a menu in an
 * offscreen engine on a manual clock, so waits and advances pass in virtual time. Output and
 * failure text are caught in two string streams and compared as a whole.
 */
#include "platform/drive/script.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/engine/testing/temp_dir.h"
#include "platform/render/render_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace platform::drive {
namespace {

// Returns the message of the ScriptError, or an empty string when the script parses, so a bad
// script that is accepted fails the comparison. Exceptions of other types go through to the test
// framework.
std::string parseError(std::string_view script) {
    try {
        parseScript(script);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return {};
}

TEST(ScriptParse, ReadsEveryCommandWithItsArguments) {
    const auto commands = parseScript(
        "# the start\n"
        "\n"
        "wait-for MainMenu/**/Thame_01\n"
        "  wait-for \"Main Menu/x\" 2.5\r\n"
        "tap gui:起動\n"
        "expect-text ThameMenu/**/countText 30枚 集めた  \n"
        "expect-text ThameMenu/**/countText \"\"\n"
        "expect-text a \"two\\nlines \\\"quoted\\\"\"\n"
        "expect-active ThameMenu\n"
        "advance 0\n"
        "screenshot shots/01-start.png\n"
        "tree\n"
        "log ここまで OK\n"
        "log\n");
    // Fatal on a mismatch, because the loop below indexes the expected array by the number of
    // commands parsed.
    ASSERT_EQ(commands.size(), 12u);
    struct Expected {
        CommandKind kind;
        int line;
        const char* path;
        const char* text;
        double seconds;
    };
    const double wait = DriverOptions::kDefaultWaitSeconds;
    const Expected expected[] = {
        {CommandKind::WaitFor, 3, "MainMenu/**/Thame_01", "", wait},
        {CommandKind::WaitFor, 4, "Main Menu/x", "", 2.5},
        {CommandKind::Tap, 5, "gui:起動", "", wait},
        {CommandKind::ExpectText, 6, "ThameMenu/**/countText", "30枚 集めた", wait},
        {CommandKind::ExpectText, 7, "ThameMenu/**/countText", "", wait},
        {CommandKind::ExpectText, 8, "a", "two\nlines \"quoted\"", wait},
        {CommandKind::ExpectActive, 9, "ThameMenu", "", wait},
        {CommandKind::Advance, 10, "", "", 0},
        {CommandKind::Screenshot, 11, "shots/01-start.png", "", wait},
        {CommandKind::Tree, 12, "", "", wait},
        {CommandKind::Log, 13, "", "ここまで OK", wait},
        {CommandKind::Log, 14, "", "", wait},
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(commands[i].source);
        EXPECT_EQ(commands[i].kind, expected[i].kind);
        EXPECT_EQ(commands[i].line, expected[i].line);
        EXPECT_EQ(commands[i].path, expected[i].path);
        EXPECT_EQ(commands[i].text, expected[i].text);
        EXPECT_DOUBLE_EQ(commands[i].seconds, expected[i].seconds);
    }
}

TEST(ScriptParse, NamesTheFirstBadLine) {
    using namespace std::literals;
    struct Case {
        // A string_view, so that the last case keeps what follows its embedded NUL. A plain char
        // pointer would end there and leave "tap a", which is a good line.
        std::string_view script;
        const char* error;
    };
    // Zero seconds is an error for wait-for but fine for advance, hence the two range texts. The
    // first and last cases put good lines ahead of the bad one to check the line count.
    const Case cases[] = {
        {"tap a\nclick b\n", "line 2: unknown command \"click\""},
        {"wait-for\n", "line 1: wait-for needs an object path"},
        {"wait-for a/b 10 20\n", "line 1: wait-for takes no more than that"},
        {"wait-for a soon\n", "line 1: \"soon\" is not a number of seconds (above 0 to 3600)"},
        {"wait-for a 0\n", "line 1: \"0\" is not a number of seconds (above 0 to 3600)"},
        {"advance -1\n", "line 1: \"-1\" is not a number of seconds (0 to 3600)"},
        {"advance nan\n", "line 1: \"nan\" is not a number of seconds (0 to 3600)"},
        {"advance 1e9\n", "line 1: \"1e9\" is not a number of seconds (0 to 3600)"},
        {"advance\n", "line 1: advance needs a number of seconds"},
        {"tap a//b\n", "line 1: object path \"a//b\" has an empty name"},
        {"tap gui:\n", "line 1: \"gui:\" needs a button label"},
        {"tap \"a\n", "line 1: a quote is not closed"},
        {"tap \"a\"b\n", "line 1: a blank must follow a quote"},
        {"expect-text a\n", "line 1: expect-text needs a text (\"\" for none)"},
        {"expect-text a \"x\" y\n", "line 1: text after the closing quote"},
        {"expect-text a \"\\t\"\n", "line 1: unknown escape \\t"},
        {"screenshot\n", "line 1: screenshot needs a file name"},
        {"tree now\n", "line 1: tree takes no more than that"},
        {"log a\nlog b\ntap a\0b\n"sv, "line 3: a NUL byte"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseError(c.script), c.error) << c.script;
}

TEST(ScriptLoad, RefusesWhatIsNoScript) {
    platform::testing::TempDir dir;
    struct Case {
        std::filesystem::path file;
        std::string error;
    };
    const auto big = dir.path() / "big.txt";
    // 2 << 20 is 2,097,152 bytes, twice the limit. As the content is one long comment line, only
    // the size check can refuse it.
    std::ofstream(big) << std::string(2 << 20, '#');
    const auto bad = dir.path() / "bad.txt";
    std::ofstream(bad) << "log fine\nfly away\n";
    // A directory is reported with the same text as a missing file.
    const Case cases[] = {
        {dir.path() / "missing.txt", "no script file at " + (dir.path() / "missing.txt").string()},
        {dir.path(), "no script file at " + dir.path().string()},
        {big, big.string() + " is larger than a script can be (1 MiB)"},
        {bad, bad.string() + ": line 2: unknown command \"fly\""},
    };
    for (const auto& c : cases) {
        try {
            loadScript(c.file);
            // Reached only when loadScript returns without throwing.
            ADD_FAILURE() << "loaded " << c.file;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

// Scene for the run tests: a canvas "Menu" with a button "Start" and a text "Done", of which just
// one is active at a time. Every test gets a fresh engine, clock and screenshot directory.
class ScriptRunTest : public ::testing::Test {
  protected:
    ScriptRunTest() {
        render.openOffscreen();
        GameObject& canvas = engine.createObject("Menu");
        canvas.addComponent<ui::Canvas>();
        GameObject& start = engine.createObject("Start", &canvas);
        start.addComponent<ui::RectTransform>().place({340, 900, 400, 120});
        start.addComponent<ui::Image>().color = {40, 120, 220, 255};
        GameObject& done = engine.createObject("Done", &canvas);
        // The handler makes a tap visible to later steps: it hides Start and shows Done. Capturing
        // by reference works because the engine keeps each object at a fixed address.
        start.addComponent<ui::Button>().onClick().subscribe([&start, &done](auto) {
            start.setActive(false);
            done.setActive(true);
        });
        done.addComponent<ui::Text>().text = "おわり";
        // Done starts hidden, so a step that expects it fails until Start has been tapped.
        done.setActive(false);
        driver.frame();
    }
    // The whole script is parsed before the first step, so a syntax error leaves here as an
    // exception and not as a return value of 1.
    int run(std::string_view script) { return runScript(driver, parseScript(script), out, err); }

    // The order of these members matters: the engine takes the clock, render comes from the
    // engine, and the driver takes the engine, the clock and the directory. Destruction runs the
    // other way round.
    platform::testing::TempDir dir;
    ManualClock clock;
    Engine engine{clock};
    render::RenderService& render = engine.service<render::RenderService>();
    Driver driver{engine, clock, {.screenshotDir = dir.path()}};
    std::ostringstream out, err;
};

TEST_F(ScriptRunTest, RunsStepsInOrderAndPrintsWhatTheyShow) {
    EXPECT_EQ(run("log start\n"
                  "wait-for Menu/Start\n"
                  "tap Menu/Start\n"
                  "wait-for Menu/Done 1\n"
                  "expect-text Menu/Done おわり\n"
                  "advance 0.5\n"
                  "screenshot done.png\n"
                  "tree\n"),
              0)
        << err.str();
    EXPECT_EQ(err.str(), "");
    // Steps that pass silently, here tap, expect-text and advance, add no line. Both waits report
    // 0.00 s because their object is already active when they begin; the tap has switched the two
    // by then.
    EXPECT_EQ(out.str(),
              "start\n"
              "wait-for Menu/Start: 0.00 s\n"
              "wait-for Menu/Done: 0.00 s\n"
              "screenshot " +
                  (dir.path() / "done.png").string() +
                  "\n"
                  "Menu\n"
                  "  Start [button] (inactive)\n"
                  "  Done \"おわり\"\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "done.png"));
}

TEST_F(ScriptRunTest, StopsAtTheFirstFailedStepWithTheTree) {
    EXPECT_EQ(run("log one\n"
                  "expect-active Menu/Done\n"
                  "log never\n"),
              1);
    // The log step after the failure leaves no trace, which shows that the run ended there. The
    // tree goes to the error stream, not to the normal output.
    EXPECT_EQ(out.str(), "one\n");
    EXPECT_EQ(err.str(),
              "drive: line 2: expect-active Menu/Done: Menu/Done is inactive\n"
              "object tree:\n"
              "Menu\n"
              "  Start [button]\n"
              "  Done \"おわり\" (inactive)\n");
}

}  // namespace
}  // namespace platform::drive
