/*
 * Checks address resolution with two tables, one of addresses that must give an exact path and one
 * of addresses that must throw a MediaError with a given reason. Only names are compared, so none
 * of the movies has to exist.
 */
#include "platform/media/media_address.h"

#include <gtest/gtest.h>

#include "platform/engine/application.h"
#include "platform/media/media_error.h"

namespace platform::media {
namespace {

TEST(MediaAddress, LocalFilesResolve) {
    struct Case {
        const char* address;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/srv/movies/comp.mp4", "/srv/movies/comp.mp4"},
        {"file:///srv/movies/comp.mp4", "/srv/movies/comp.mp4"},
        {"file://localhost/srv/movies/comp.mp4", "/srv/movies/comp.mp4"},
        {"file:///srv/my%20movies/comp.mp4", "/srv/my movies/comp.mp4"},
        {"Movie/comp.mp4", Application::streamingAssetsPath() / "Movie/comp.mp4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveMediaAddress(c.address), c.expected) << c.address;
}

TEST(MediaAddress, EverythingElseIsRefusedWithItsReason) {
    struct Case {
        const char* address;
        const char* reason;
    };
    const Case cases[] = {
        {"", "no movie address"},
        {"http://example.com/comp.mp4", "unsupported movie address scheme \"http\""},
        {"https://example.com/comp.mp4", "unsupported movie address scheme \"https\""},
        {"concat:/a.mp4|/b.mp4", "unsupported movie address scheme \"concat\""},
        {"file://example.com/comp.mp4", "not a local file"},
        {"file://", "not a local file"},
        {"file:///comp%2.mp4", "bad %-escape"},
        {"file:///comp%00.mp4", "bad %-escape"},
    };
    for (const auto& c : cases) {
        try {
            resolveMediaAddress(c.address);
            // Reached only when nothing was thrown; without it an accepted address would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << c.address;
        } catch (const MediaError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.address << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace platform::media
