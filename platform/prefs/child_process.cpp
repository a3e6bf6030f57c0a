/*
 * Spawns the running executable again with a gtest filter and an environment in which `extra`
 * overrides the inherited variables, then blocks until that child ends.
 */
#include "platform/prefs/child_process.h"

#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::prefs::testing {

int runTestInChild(const std::string& testName, const Environment& extra) {
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry{*e};
        bool replaced = false;
        // The '=' test keeps an override of HOME from also dropping a variable such as HOMEPAGE.
        for (const auto& [name, value] : extra)
            replaced = replaced || (entry.starts_with(name) && entry.size() > name.size() &&
                                    entry[name.size()] == '=');
        if (!replaced) variables.emplace_back(entry);
    }
    for (const auto& [name, value] : extra)
        variables.push_back(name + "=" + value);

    // Pointers are taken only once `variables` is complete, since further growth could move the
    // strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + testName;
    char* argv[] = {program.data(), filter.data(), nullptr};

    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    // A signal can interrupt the wait; retrying keeps the child from being left unreaped.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace platform::prefs::testing
