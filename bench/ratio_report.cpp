#include "bench/ratio_report.h"

#include <map>
#include <memory>
#include <string_view>

#include <benchmark/benchmark.h>
#include <unistd.h>

namespace bench {
namespace {

// One benchmark's figures: the mean over its plain runs, and its aggregates by statistic
// ("mean", "median", ...) when repetitions were asked for.
struct Measured {
    double totalNs = 0;
    int runs = 0;
    std::map<std::string, double> aggregateNs;

    double perRunNs() const { return runs ? totalNs / runs : 0; }
    // The figure a summary quotes: the median where there is one, else the plain mean.
    double ns() const {
        if (auto it = aggregateNs.find("median"); it != aggregateNs.end()) return it->second;
        if (runs > 0) return perRunNs();
        auto mean = aggregateNs.find("mean");
        return mean == aggregateNs.end() ? 0 : mean->second;
    }
    // The figure of one row: an aggregate row pairs with the same aggregate.
    double nsFor(const std::string& statistic) const {
        if (statistic.empty()) return perRunNs();
        auto it = aggregateNs.find(statistic);
        return it == aggregateNs.end() ? 0 : it->second;
    }
};

// Aggregates that are times per iteration, and so have a meaningful ratio. A ratio of
// standard deviations or of coefficients of variation says nothing about the pair.
bool pairsByRatio(const std::string& statistic) {
    return statistic.empty() || statistic == "mean" || statistic == "median";
}

std::map<std::string, Measured>& measured() {
    static std::map<std::string, Measured> m;
    return m;
}

// Returns a reference to the pointer so that runWithRatios can redirect the summary by assignment.
std::FILE*& summary() {
    static std::FILE* f = stdout;
    return f;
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

// The value of --NAME=VALUE or --NAME VALUE among the arguments, before the library takes them.
std::string flagValue(int argc, char** argv, std::string_view name) {
    // The trailing '=' keeps benchmark_out from matching --benchmark_out_format=json.
    const std::string prefix = "--" + std::string(name) + "=";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with(prefix)) return std::string(arg.substr(prefix.size()));
        if (arg == "--" + std::string(name) && i + 1 < argc) return argv[i + 1];
    }
    return {};
}

std::unique_ptr<benchmark::BenchmarkReporter> makeReporter(std::string_view format,
                                                           bool toTerminal) {
    if (format == "json") return std::make_unique<benchmark::JSONReporter>();
    if (format == "csv") {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        return std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
    }
    auto options = benchmark::ConsoleReporter::OO_Tabular;
    if (toTerminal)
        options = static_cast<benchmark::ConsoleReporter::OutputOptions>(
            benchmark::ConsoleReporter::OO_ColorTabular);
    return std::make_unique<benchmark::ConsoleReporter>(options);
}

// Holds every row back until the run ends, so that both rows of a pair can carry the ratio,
// then hands them to the reporter of the asked format.
class PairingReporter : public benchmark::BenchmarkReporter {
  public:
    PairingReporter(std::unique_ptr<benchmark::BenchmarkReporter> inner,
                    const std::vector<Pair>& pairs)
        : inner_(std::move(inner)), pairs_(pairs) {}

    bool ReportContext(const Context& context) override {
        // The library sets our streams (the file for --benchmark_out); the inner one writes there.
        inner_->SetOutputStream(&GetOutputStream());
        inner_->SetErrorStream(&GetErrorStream());
        return inner_->ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            auto& m = measuredHere_[run.run_name.str()];
            const double ns = run.GetAdjustedRealTime() * toNanoseconds(run.time_unit);
            if (run.run_type == Run::RT_Iteration) {
                m.totalNs += ns;
                ++m.runs;
            } else if (run.aggregate_unit == benchmark::kTime) {
                m.aggregateNs[run.aggregate_name] = ns;
            }
        }
        held_.push_back(runs);
    }

    void Finalize() override {
        for (auto& runs : held_) {
            // Aggregate rows get the counters too, computed from the same means.
            for (Run& run : runs)
                annotate(run);
            inner_->ReportRuns(runs);
        }
        inner_->Finalize();
    }

    const std::map<std::string, Measured>& measuredRuns() const { return measuredHere_; }

  private:
    void annotate(Run& run) const {
        const std::string statistic = run.run_type == Run::RT_Aggregate ? run.aggregate_name : "";
        if (!pairsByRatio(statistic)) return;
        for (const Pair& p : pairs_) {
            const std::string name = run.run_name.str();
            if (name != p.ours && name != p.floor) continue;
            const double ours = nsOf(p.ours, statistic), floor = nsOf(p.floor, statistic);
            if (ours <= 0 || floor <= 0) continue;
            run.counters["ours_ns"] = benchmark::Counter(ours);
            run.counters["floor_ns"] = benchmark::Counter(floor);
            run.counters["ratio"] = benchmark::Counter(ours / floor);
        }
    }
    double nsOf(const std::string& name, const std::string& statistic) const {
        auto it = measuredHere_.find(name);
        return it == measuredHere_.end() ? 0 : it->second.nsFor(statistic);
    }

    std::unique_ptr<benchmark::BenchmarkReporter> inner_;
    // Only a reference: the caller's vector must outlive the reporter, as it does within
    // runWithRatios.
    const std::vector<Pair>& pairs_;
    std::map<std::string, Measured> measuredHere_;
    std::vector<std::vector<Run>> held_;
};

// What a summary line compares, the same for both sides: medians where both have them, else
// the plain runs, else (with only aggregates reported and no median) the means.
std::string commonStatistic(const Measured& a, const Measured& b) {
    auto both = [&](const char* statistic) {
        return a.aggregateNs.contains(statistic) && b.aggregateNs.contains(statistic);
    };
    if (both("median")) return "median";
    if (a.runs > 0 && b.runs > 0) return "";
    return both("mean") ? "mean" : "";
}

}  // namespace

double measuredNanoseconds(const std::string& name) {
    auto it = measured().find(name);
    return it == measured().end() ? 0 : it->second.ns();
}

std::FILE* summaryStream() {
    return summary();
}

int runWithRatios(int argc, char** argv, const std::vector<Pair>& pairs) {
    std::string format = flagValue(argc, argv, "benchmark_format");
    const std::string out = flagValue(argc, argv, "benchmark_out");
    std::string outFormat = flagValue(argc, argv, "benchmark_out_format");
    if (format.empty()) format = "console";
    if (outFormat.empty()) outFormat = "json";
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (format != "console") summary() = stderr;

    PairingReporter display(makeReporter(format, ::isatty(STDOUT_FILENO) != 0), pairs);
    std::unique_ptr<PairingReporter> file;
    if (!out.empty())
        file = std::make_unique<PairingReporter>(makeReporter(outFormat, false), pairs);
    benchmark::RunSpecifiedBenchmarks(&display, file.get());
    measured() = display.measuredRuns();

    std::fprintf(summary(), "\n");
    for (const Pair& p : pairs) {
        const Measured& o = measured()[p.ours];
        const Measured& f = measured()[p.floor];
        const std::string statistic = commonStatistic(o, f);
        const double ours = o.nsFor(statistic), floor = f.nsFor(statistic);
        if (ours <= 0 || floor <= 0) continue;
        std::fprintf(summary(), "%-40s ours %12.1f ns   floor %12.1f ns   ratio %.2fx%s\n",
                     p.what.c_str(), ours, floor, ours / floor,
                     statistic.empty() ? "" : ("   (" + statistic + "s)").c_str());
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
