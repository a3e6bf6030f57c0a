#include "bench/ratio_report.h"

#include <cstdio>
#include <map>

#include <benchmark/benchmark.h>

namespace bench {
namespace {

std::map<std::string, double>& measured() {
    static std::map<std::string, double> m;
    return m;
}

double toNanoseconds(benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
    }
}

class Recorder : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred)
                measured()[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * toNanoseconds(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

double measuredNanoseconds(const std::string& name) {
    auto it = measured().find(name);
    return it == measured().end() ? 0 : it->second;
}

int runWithRatios(int argc, char** argv, const std::vector<Pair>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    std::printf("\n");
    for (const Pair& p : pairs) {
        double ours = measuredNanoseconds(p.ours), floor = measuredNanoseconds(p.floor);
        if (ours <= 0 || floor <= 0) continue;
        std::printf("%-28s ours %10.1f ns   floor %10.1f ns   ratio %.2fx\n", p.what.c_str(), ours,
                    floor, ours / floor);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
