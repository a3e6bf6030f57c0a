#pragma once
// Runs the registered benchmarks and reports, for each pair, our figure, the floor's figure and
// their ratio, all measured in the same run: as counters of both rows (ours_ns, floor_ns,
// ratio) in whatever format Google Benchmark was asked for (--benchmark_format,
// --benchmark_out, --benchmark_out_format), and as a readable summary after the rows.
//
// With repetitions, a plain row pairs with the mean of the other's plain rows and an aggregate
// row with the same aggregate (median with median, mean with mean; standard deviations and
// coefficients of variation get no ratio), so --benchmark_report_aggregates_only and
// --benchmark_display_aggregates_only keep every counter. The summary quotes medians where
// there are some.

#include <cstdio>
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

// Time per iteration in nanoseconds of a benchmark that ran (the median of its repetitions, or
// the mean of its runs without them), or 0.
double measuredNanoseconds(const std::string& name);

// Where readable lines go: standard output for the console format, standard error when
// standard output carries JSON or CSV.
std::FILE* summaryStream();

}  // namespace bench
