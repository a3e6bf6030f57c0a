#pragma once
// Runs the registered benchmarks and then prints, for each pair, our figure, the floor's
// figure and their ratio, all measured in the same run.

#include <string>
#include <vector>

namespace bench {

struct Pair {
    std::string what;   // printed name
    std::string ours;   // benchmark name of our code
    std::string floor;  // benchmark name of the raw library call or plain code beneath it
};

// Returns the process exit code.
int runWithRatios(int argc, char** argv, const std::vector<Pair>& pairs);

// Time per iteration in nanoseconds of a benchmark that ran, or 0.
double measuredNanoseconds(const std::string& name);

}  // namespace bench
