/*
 * Runs bench::runWithRatios in-process on two small benchmarks of unequal cost and checks both of
 * its outputs. Each case passes its own flags, captures standard output and reads back the JSON
 * report from a temporary file. The counters of paired rows are compared with the real_time of the
 * rows they come from, so no expectation depends on the speed of the machine.
 */
#include "bench/ratio_report.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include "platform/json/reader.h"

namespace {

namespace json = platform::json;

// A pair whose figures differ: ours does four times the floor's work.
void spin(benchmark::State& state, int rounds) {
    for (auto _ : state) {
        unsigned x = 1;
        for (int i = 0; i < rounds; ++i) {
            // Each round needs the previous x, and DoNotOptimize keeps the loop from being folded
            // away; the unsigned arithmetic wraps, which is well defined.
            x = x * 2654435761u + 1;
            benchmark::DoNotOptimize(x);
        }
    }
}
void Ours(benchmark::State& state) {
    spin(state, 400);
}
void Floor(benchmark::State& state) {
    spin(state, 100);
}
BENCHMARK(Ours);
BENCHMARK(Floor);

struct Outcome {
    std::string console;  // what reached standard output
    json::Value file;     // the --benchmark_out file, read as JSON
};

// Google Benchmark keeps its flags in globals, so every case sets each one it may change.
Outcome run(std::vector<std::string> flags) {
    const std::filesystem::path out =
        std::filesystem::path(testing::TempDir()) / "ratio_report_test.json";
    std::vector<std::string> args = {"bench", "--benchmark_min_time=0.002",
                                     "--benchmark_out=" + out.string(),
                                     "--benchmark_out_format=json"};
    args.insert(args.end(), flags.begin(), flags.end());
    // These pointers refer to the strings inside args, so args must not change from here until the
    // run is over.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    // Ends the array as main's argv ends; the null is not counted in the argc passed below.
    argv.push_back(nullptr);

    testing::internal::CaptureStdout();
    const int rc = bench::runWithRatios(static_cast<int>(args.size()), argv.data(),
                                        {{"spin", "Ours", "Floor"}});
    Outcome outcome{testing::internal::GetCapturedStdout(), {}};
    EXPECT_EQ(rc, 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    outcome.file = json::parse(text.str());
    return outcome;
}

// A missing key gives -1, which no real time or ratio can equal. Integers are accepted too, since
// a JSON figure may be written without a fraction.
double number(const json::Object& row, std::string_view key) {
    const json::Value* v = row.find(key);
    if (!v) return -1;
    return v->isDouble() ? v->asDouble() : static_cast<double>(v->asInteger());
}

// Returns the first match, pointing into `file`, which must outlive the result. Repeated plain
// rows share one name, so only the first of them can be reached.
const json::Object* rowNamed(const json::Value& file, const std::string& name) {
    for (const json::Value& row : file.asObject().find("benchmarks")->asArray())
        if (row.asObject().find("name")->asString() == name) return &row.asObject();
    ADD_FAILURE() << "no row " << name;
    return nullptr;
}

// Every row named in `paired` carries ours_ns and floor_ns taken from the rows of the same
// statistic (`suffix`: "" for plain rows, "_median", "_mean"), and their ratio.
void expectPaired(const json::Value& file, const std::string& suffix) {
    const json::Object* ours = rowNamed(file, "Ours" + suffix);
    const json::Object* floor = rowNamed(file, "Floor" + suffix);
    if (!ours || !floor) return;
    for (const json::Object* row : {ours, floor}) {
        // real_time compares directly with the nanosecond counters because neither benchmark sets
        // a unit, and nanoseconds are the default.
        EXPECT_DOUBLE_EQ(number(*row, "ours_ns"), number(*ours, "real_time")) << suffix;
        EXPECT_DOUBLE_EQ(number(*row, "floor_ns"), number(*floor, "real_time")) << suffix;
        EXPECT_DOUBLE_EQ(number(*row, "ratio"),
                         number(*ours, "real_time") / number(*floor, "real_time"))
            << suffix;
    }
}

TEST(RatioReport, EveryRowOfATimeCarriesTheRatioOfItsOwnStatistic) {
    struct Case {
        std::vector<std::string> flags;
        std::vector<std::string> paired;   // suffixes of rows that carry the ratio
        std::vector<std::string> without;  // rows that must not
        std::string summaryMark;           // how the summary says what it compares
    };
    // The last case leaves plain rows out of `paired`: with three repetitions their ours_ns is the
    // mean of three runs, not the row's own real_time. With one repetition the two are equal.
    const std::vector<Case> cases = {
        {{"--benchmark_repetitions=1", "--benchmark_report_aggregates_only=false"},
         {""},
         {},
         "ratio"},
        {{"--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"},
         {"_mean", "_median"},
         {"Ours_stddev", "Ours_cv", "Floor_stddev"},
         "(medians)"},
        {{"--benchmark_repetitions=3", "--benchmark_report_aggregates_only=false"},
         {"_mean", "_median"},
         {"Ours_stddev"},
         "(medians)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags[0] + " " + c.flags[1]);
        const Outcome outcome = run(c.flags);
        for (const std::string& suffix : c.paired)
            expectPaired(outcome.file, suffix);
        // rowNamed fails the test when the row is absent, so a missing row cannot pass as one
        // without a ratio.
        for (const std::string& name : c.without)
            if (const json::Object* row = rowNamed(outcome.file, name)) {
                EXPECT_EQ(row->find("ratio"), nullptr) << name;
            }
        // "spin" is the pair's printed name, not a benchmark's, so finding it shows that the
        // summary line was printed.
        EXPECT_NE(outcome.console.find("spin"), std::string::npos) << outcome.console;
        EXPECT_NE(outcome.console.find(c.summaryMark), std::string::npos) << outcome.console;
    }
}

}  // namespace
