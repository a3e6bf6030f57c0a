// One engine frame of a busy scene: 1,000 scene objects with an updating component each and
// 100 live reactive subscriptions fed every frame (50 on a property assigned each frame
// through a select/where chain, 50 on the per-frame stream). Prints microseconds per frame
// and heap allocations per steady-state frame; the floor is the same 1,000 update calls and
// 100 callbacks made directly, without the engine and the stream library.

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "bench/ratio_report.h"
#include "platform/engine/engine.h"
#include "platform/rx/rx.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kSubscriptions = 100;

std::int64_t g_sink = 0;  // read by DoNotOptimize so the callbacks stay

class Spinner : public platform::Component {
  protected:
    void update() override {
        auto p = transform().localPosition();
        p.x += 0.5f;
        transform().setLocalPosition(p);
    }
};

class Feeder : public platform::Component {
  public:
    explicit Feeder(platform::rx::ReactiveProperty<int> property)
        : property_(std::move(property)) {}

  protected:
    void update() override { property_.setValue(property_.value() + 1); }

  private:
    platform::rx::ReactiveProperty<int> property_;
};

struct Scene {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    platform::rx::ReactiveProperty<int> counter{0};
    std::vector<platform::rx::Disposable> subscriptions;

    Scene() {
        for (int i = 0; i < kObjects; ++i)
            engine.createObject("Spinner").addComponent<Spinner>();
        engine.createObject("Feeder").addComponent<Feeder>(counter);
        for (int i = 0; i < kSubscriptions / 2; ++i)
            subscriptions.push_back(counter.select([](int v) { return v * 2; })
                                        .where([](int v) { return v % 4 == 0; })
                                        .subscribe([](int v) { g_sink += v; }));
        for (int i = 0; i < kSubscriptions / 2; ++i)
            subscriptions.push_back(
                platform::rx::everyUpdate().subscribe([](std::int64_t f) { g_sink += f; }));
        for (int i = 0; i < 10; ++i)
            frame();  // starts done, buffers grown
    }
    void frame() {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    }
};

double g_allocsPerFrame = 0;

void BM_EngineFrame(benchmark::State& state) {
    Scene scene;
    std::uint64_t frames = 0;
    bench::AllocationScope allocations;
    for (auto _ : state) {
        scene.frame();
        ++frames;
    }
    g_allocsPerFrame = static_cast<double>(allocations.count()) / static_cast<double>(frames);
    benchmark::DoNotOptimize(g_sink);
    state.counters["allocs/frame"] = g_allocsPerFrame;
    state.counters["us/frame"] =
        benchmark::Counter(static_cast<double>(frames) * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The floor: the same work as plain virtual calls and std::function callbacks.
struct PlainObject {
    virtual ~PlainObject() = default;
    virtual void update() { x += 0.5f; }
    float x = 0;
};

void BM_FloorFrame(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainObject>> objects;
    for (int i = 0; i < kObjects; ++i)
        objects.push_back(std::make_unique<PlainObject>());
    std::vector<std::function<void(int)>> callbacks;
    for (int i = 0; i < kSubscriptions; ++i)
        callbacks.emplace_back([](int v) {
            if ((v * 2) % 4 == 0) g_sink += v;
        });
    int value = 0;
    for (auto _ : state) {
        for (auto& o : objects)
            o->update();
        ++value;
        for (auto& c : callbacks)
            c(value);
    }
    benchmark::DoNotOptimize(objects.front()->x);
    benchmark::DoNotOptimize(g_sink);
}
BENCHMARK(BM_FloorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    int rc = bench::runWithRatios(argc, argv,
                                  {{"frame (1,000 objects)", "BM_EngineFrame", "BM_FloorFrame"}});
    if (double ns = bench::measuredNanoseconds("BM_EngineFrame"); ns > 0)
        std::fprintf(bench::summaryStream(),
                     "frame: %.1f us per frame, %.2f heap allocations per steady-state frame\n",
                     ns / 1e3, g_allocsPerFrame);
    return rc;
}
