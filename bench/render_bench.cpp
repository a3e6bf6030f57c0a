// One offscreen frame of a full-screen 1080 x 1920 image with the message dialog open over
// it (the click guard, the panel, its texts and button), painted whole (as its first frame
// is, or any frame in which everything changed), in milliseconds per frame. The floors are a
// bare SDL_RenderCopy of the same image on a software renderer of the same size, and that
// copy with a full-screen veil of the click guard's colour blended over it by the painter's
// fill loop (the same layers, nothing of ours between them); the image alone through the
// engine shows how much of the gap the dialog accounts for.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ui/message_box.h"
#include "app/ui/templates.h"
#include "bench/ratio_report.h"
#include "bench/render_floor.h"
#include "platform/engine/engine.h"
#include "platform/engine/resources.h"
#include "platform/render/blend_rows.h"
#include "platform/render/painter.h"
#include "platform/render/render_service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

// The same frame without the dialog: what the painter costs for the image alone.
void renderScene(benchmark::State& state, bool withDialog) {
    platform::ManualClock clock;
    platform::Engine engine{clock};
    auto& render = engine.service<platform::render::RenderService>();
    render.openOffscreen();
    auto& screen = engine.createObject("Screen");
    screen.addComponent<platform::ui::Canvas>();
    auto& wallpaper = engine.createObject("Wallpaper", &screen);
    wallpaper.addComponent<platform::ui::RectTransform>().stretch();
    wallpaper.addComponent<platform::ui::Image>().sprite = bench::fullScreenPicture();
    Pallix::UiTemplates::registerAll();
    engine.instantiate(
        *platform::Resources::loadTemplate(Pallix::UiTemplates::CommonCanvasTemplate));
    auto frame = [&] {
        clock.advanceSeconds(1.0 / 60);
        engine.tick();
    };
    frame();
    if (withDialog) Pallix::MessageBox::Instance->confirm("ERROR", "サーバーエラー", nullptr);
    for (int i = 0; i < 30; ++i)
        frame();  // opened, textures and text cached
    std::int64_t pixels = 0;
    for (auto _ : state) {
        render.painter()->invalidate();
        render.renderFrame();
        pixels += render.painter()->lastFrame().paintedPixels;
    }
    state.counters["painted_px"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}

void BM_DialogOverImage(benchmark::State& state) {
    renderScene(state, true);
}
BENCHMARK(BM_DialogOverImage)->Unit(benchmark::kMillisecond);

void BM_ImageAlone(benchmark::State& state) {
    renderScene(state, false);
}
BENCHMARK(BM_ImageAlone)->Unit(benchmark::kMillisecond);

void BM_FloorRenderCopy(benchmark::State& state) {
    bench::renderCopyFloor(state);
}
BENCHMARK(BM_FloorRenderCopy)->Unit(benchmark::kMillisecond);

// A full-screen veil's rows blended by one form of the loop (the plain one, or the fastest
// this machine runs).
void veilRows(benchmark::State& state, platform::render::BlendRow blend) {
    std::vector<std::uint8_t> canvas(1080u * 1920u * 4u, 90);
    const std::uint8_t add[4] = {0, 0, 0, 200};
    for (auto _ : state) {
        for (std::size_t y = 0; y < 1920; ++y)
            blend(canvas.data() + y * 1080 * 4, 1080, 55, add);
        benchmark::DoNotOptimize(canvas.data());
    }
}

void BM_VeilRowsFastest(benchmark::State& state) {
    veilRows(state, platform::render::fastestBlendRow());
}
BENCHMARK(BM_VeilRowsFastest)->Unit(benchmark::kMillisecond);

void BM_VeilRowsPlain(benchmark::State& state) {
    veilRows(state, platform::render::blendRowForms().front().blend);
}
BENCHMARK(BM_VeilRowsPlain)->Unit(benchmark::kMillisecond);

void BM_FloorCopyAndVeil(benchmark::State& state) {
    bench::renderCopyAndVeilFloor(state);
}
BENCHMARK(BM_FloorCopyAndVeil)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    int rc = bench::runWithRatios(
        argc, argv,
        {{"dialog over full-screen image", "BM_DialogOverImage", "BM_FloorCopyAndVeil"},
         {"dialog over full-screen image, against the copy alone", "BM_DialogOverImage",
          "BM_FloorRenderCopy"},
         {"full-screen image alone", "BM_ImageAlone", "BM_FloorRenderCopy"},
         {"full-screen veil, the fastest loop against the plain one", "BM_VeilRowsFastest",
          "BM_VeilRowsPlain"}});
    const double ours = bench::measuredNanoseconds("BM_DialogOverImage");
    const double floor = bench::measuredNanoseconds("BM_FloorRenderCopy");
    if (ours > 0 && floor > 0)
        std::fprintf(bench::summaryStream(), "render: %.2f ms per frame, floor %.2f ms per frame\n",
                     ours / 1e6, floor / 1e6);
    return rc;
}
