// Log lines as an operator reads them: whole, one per event, however many processes and
// threads write to the one standard error, and never longer than a pipe writes whole.

#include "server/server_log.h"

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pallix::server {
namespace {

// Two processes of two threads each write to one pipe as the processes of --processes do:
// every line read back is one event, and none is lost.
TEST(ServerLog, LinesOfSeveralProcessesNeverMerge) {
    constexpr int kProcesses = 2;
    constexpr int kThreads = 2;
    constexpr int kLines = 4000;
    const std::string pad(300, 'x');
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::vector<pid_t> children;
    for (int child = 0; child < kProcesses; ++child) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
            ServerLog log;
            std::vector<std::thread> writers;
            for (int t = 0; t < kThreads; ++t) {
                writers.emplace_back([&, t] {
                    for (int n = 0; n < kLines; ++n) {
                        log.write("call", {{"child", std::to_string(child)},
                                           {"thread", std::to_string(t)},
                                           {"n", std::to_string(n)},
                                           {"pad", pad}});
                    }
                });
            }
            for (auto& w : writers)
                w.join();
            _exit(0);
        }
        children.push_back(pid);
    }
    close(pipeFds[1]);
    std::string all;
    char buffer[65536];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0) continue;  // EINTR
        all.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const std::regex event("event=call child=[0-9] thread=[0-9] n=[0-9]+ pad=" + pad);
    int lines = 0;
    int broken = 0;
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the output ends inside a line";
        if (!std::regex_match(all.begin() + static_cast<std::ptrdiff_t>(start),
                              all.begin() + static_cast<std::ptrdiff_t>(end), event)) {
            if (broken++ == 0) ADD_FAILURE() << "a broken line: " << all.substr(start, end - start);
        }
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(lines, kProcesses * kThreads * kLines);
}

// Quotes are balanced when every unescaped quote has its partner.
bool quotesBalanced(const std::string& line) {
    bool open = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            open = !open;
        }
    }
    return !open;
}

// A line that would outgrow the limit keeps its event and what fits of its fields, quotes
// balanced, and says it was cut; a line within the limit is left whole.
TEST(ServerLog, ALongLineIsCutToTheLimitAndSaysSo) {
    const std::size_t whole =
        ServerLog::kMaxLine - 1 - std::string("event=error what= after=gone").size();
    struct Case {
        const char* name;
        std::string value;
        bool cut;
    };
    const Case cases[] = {
        {"short", "disk full", false},
        {"just fits", std::string(whole, 'a'), false},
        {"one byte over", std::string(whole + 1, 'a'), true},
        {"long plain", std::string(10000, 'a'), true},
        {"long quoted", std::string(10000, '"'), true},
        {"long mixed", std::string(5000, 'a') + std::string(5000, '\n'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = ServerLog::format("error", {{"what", c.value}, {"after", "gone"}});
        EXPECT_LE(line.size() + 1, ServerLog::kMaxLine);
        EXPECT_EQ(line.rfind("event=error what=", 0), 0u);
        EXPECT_TRUE(quotesBalanced(line)) << line.substr(0, 80);
        const bool cut = line.size() >= 8 && line.substr(line.size() - 8) == " cut=yes";
        EXPECT_EQ(cut, c.cut) << line.substr(0, 80);
        if (c.cut) {
            EXPECT_GT(line.size(), ServerLog::kMaxLine - 16) << "cut far shorter than needed";
        } else {
            EXPECT_EQ(line.substr(line.size() - 11), " after=gone");
        }
    }
}

}  // namespace
}  // namespace pallix::server
