#pragma once
// For tests that span a process restart: runs the current test binary again as a child, limited
// to one test, with extra environment variables, and waits for it.

#include <string>
#include <utility>
#include <vector>

namespace platform::prefs::testing {

using Environment = std::vector<std::pair<std::string, std::string>>;

// The child's exit status, or -1 when it could not be started or did not exit normally.
int runTestInChild(const std::string& testName, const Environment& extra);

}  // namespace platform::prefs::testing
