/*
 * Draws the gallery's pictures and hands them out as shared read-only images. Theme art and
 * banners are spread over threads by runParallel, each job filling a slot of its own, so no lock
 * is needed; the app's own pieces are drawn one by one on the calling thread.
 */
#include "tools/gallery/gallery_art.h"

#include <thread>

#include "app/art/thame_style.h"
#include "app/art/ui_art.h"
#include "tools/content/parallel.h"
#include "tools/content/theme_art.h"

namespace Pallix::Gallery {

namespace {
Picture keep(platform::render::Image image) {
    return std::make_shared<const platform::render::Image>(std::move(image));
}
unsigned workers() {
    // hardware_concurrency may return 0 when the count is unknown; the outer max turns that into
    // one.
    return std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
}
}  // namespace

ThemeArt drawThemeArt(int thame, int cards) {
    const Content::ArtSizes sizes;
    ThemeArt art;
    // Sized before the threads start: jobs only assign to existing elements, as growing a vector
    // under them would move its storage.
    art.icons.resize(static_cast<std::size_t>(cards));
    art.extras.resize(2);
    // Jobs: the icons, then the featured wallpaper, the two extras, banner, header, background.
    const std::size_t count = art.icons.size() + 6;
    // With 12 cards there are 18 jobs: 0 to 11 draw icons 1 to 12, 12 the wallpaper, 17 the
    // background. A new picture needs both a case here and a higher count.
    Content::runParallel(count, workers(), [&](std::size_t job) {
        const int card = static_cast<int>(job) + 1;
        if (job < art.icons.size()) {
            art.icons[job] = keep(Content::drawButton(thame, card, sizes.button));
            return;
        }
        switch (job - art.icons.size()) {
            case 0:
                art.wallpaper = keep(Content::drawWallpaper(thame, 1, sizes.wallpaper));
                break;
            case 1:
                art.extras[0] = keep(Content::drawWallpaper(thame, 4, {270, 480}));
                break;
            case 2:
                art.extras[1] = keep(Content::drawWallpaper(thame, 9, {270, 480}));
                break;
            case 3:
                art.banner = keep(Content::drawBanner(thame, sizes.banner));
                break;
            case 4:
                art.header = keep(Content::drawHeader(thame, sizes.header));
                break;
            default:
                art.background = keep(Content::drawBackground(thame, sizes.background));
                break;
        }
    });
    return art;
}

PieceArt drawPieceArt() {
    PieceArt art;
    for (int thame = 1; thame <= Art::kThameStyleCount; ++thame)
        art.cardBacks.push_back(keep(Art::cardBack(thame, 270, 480)));
    art.lock = keep(Art::lockCover(160));
    art.newBadge = keep(Art::newBadge(160, 80));
    art.burst = keep(Art::lightBurst(480, false));
    art.burstGold = keep(Art::lightBurst(480, true));
    art.sparkle = keep(Art::sparkle(160));
    return art;
}

std::vector<Picture> drawBanners() {
    std::vector<Picture> banners(Art::kThameStyleCount);
    Content::runParallel(banners.size(), workers(), [&](std::size_t i) {
        // The index fixes the theme, so the order holds whichever thread finishes first.
        banners[i] = keep(Content::drawBanner(static_cast<int>(i) + 1, Content::ArtSizes{}.banner));
    });
    return banners;
}

}  // namespace Pallix::Gallery
