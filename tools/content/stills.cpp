/*
 * Draws the planned bundle assets and a fixed set of app pieces into separate PNG files. Both go
 * into one job list, whose order also sets the order of the returned names, whichever thread
 * finishes first.
 */
#include "tools/content/stills.h"

#include <system_error>

#include "app/art/ui_art.h"
#include "platform/render/image_codec.h"
#include "tools/content/parallel.h"

namespace Pallix::Content {
namespace {

// Sizes are fixed here and ignore the options. The eight card backs and five single pieces mean
// the job list is never empty.
std::vector<AssetSource> appPieces() {
    std::vector<AssetSource> pieces;
    for (int thame = 1; thame <= 8; ++thame)
        pieces.push_back({"CardBack_" + std::to_string(thame),
                          [thame] { return Art::cardBack(thame, 540, 960); }});
    pieces.push_back({"Lock", [] { return Art::lockCover(160); }});
    pieces.push_back({"New", [] { return Art::newBadge(120, 60); }});
    pieces.push_back({"LightBurst", [] { return Art::lightBurst(512, false); }});
    pieces.push_back({"LightBurstGold", [] { return Art::lightBurst(512, true); }});
    pieces.push_back({"Sparkle", [] { return Art::sparkle(64); }});
    return pieces;
}

}  // namespace

std::vector<std::string> writeStills(const std::filesystem::path& dir,
                                     const ContentOptions& options, unsigned workers) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw std::runtime_error("cannot make " + dir.string() + ": " + ec.message());
    struct Job {
        std::string file;
        const AssetSource* source;
    };
    // Jobs point into these two vectors, so both must stay alive and unchanged until the last
    // picture is written.
    const auto plans = planContent(options);
    const auto pieces = appPieces();
    std::vector<Job> jobs;
    for (const auto& plan : plans)
        for (const auto& asset : plan.assets)
            jobs.push_back({std::string(plan.readable) + "-" + asset.name + ".png", &asset});
    for (const auto& piece : pieces)
        jobs.push_back({"App-" + piece.name + ".png", &piece});
    // One picture alone first, so the codec's one-time set-up is not raced.
    platform::render::savePng(jobs.front().source->draw(), dir / jobs.front().file);
    // Job 0 is already done, so index i stands for job i + 1 and the count is one less.
    runParallel(jobs.size() - 1, workers, [&](std::size_t i) {
        const Job& job = jobs[i + 1];
        platform::render::savePng(job.source->draw(), dir / job.file);
    });
    std::vector<std::string> files;
    for (const auto& job : jobs)
        files.push_back(job.file);
    return files;
}

}  // namespace Pallix::Content
