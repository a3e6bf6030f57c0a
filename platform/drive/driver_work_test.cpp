// The driver's frames against work on other threads that comes back by itself: a worker's
// result or a saved picture is handed over in the frame after it was begun however slowly the
// thread runs, in the order the work was begun, so a busy machine makes a run slower, never
// different.
#include <chrono>
#include <cstdint>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/drive/driver.h"
#include "platform/engine/background_work.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/engine/time.h"
#include "platform/pictures/picture_library.h"
#include "platform/pictures/pictures_folder.h"

namespace platform::drive {
namespace {

using std::chrono::milliseconds;

// Stands for a busy machine: the thread's work takes this long in real time.
void busyFor(milliseconds time) {
    std::this_thread::sleep_for(time);
}

class DriverWorkTest : public ::testing::Test {
  protected:
    ManualClock clock;
    Engine engine{clock};
    BackgroundWork& work = engine.service<BackgroundWork>();
};

TEST_F(DriverWorkTest, AWorkersResultArrivesTheNextFrameInTheOrderTheJobsWereGiven) {
    Driver driver{engine, clock};
    driver.frame();
    // The first job is the slowest: on the real clock it would come back last.
    std::vector<int> order;
    const std::int64_t next = Time::frameCount();  // between frames: the one to come
    std::vector<std::int64_t> deliveredIn;
    for (const int ms : {300, 0, 100}) {
        work.run<int>(
            [ms] {
                busyFor(milliseconds(ms));
                return ms;
            },
            [&](int result) {
                order.push_back(result);
                deliveredIn.push_back(Time::frameCount());
            });
    }
    driver.frame();
    EXPECT_EQ(order, (std::vector<int>{300, 0, 100}));
    EXPECT_EQ(deliveredIn, (std::vector<std::int64_t>{next, next, next}));
}

TEST_F(DriverWorkTest, ASavedPictureIsReportedTheNextFrameHoweverSlowTheDisk) {
    platform::testing::TempDir folder("pallix-driver-pictures");
    pictures::PicturesFolder::setOverride(folder.path());
    auto& library = engine.service<pictures::PictureLibrary>();
    library.setSaver([](const render::Image& image, const std::string& name) {
        busyFor(milliseconds(300));
        return pictures::PictureLibrary::saveToPicturesFolder(image, name);
    });
    Driver driver{engine, clock};
    render::Image picture;
    picture.resize(4, 4);
    const std::int64_t next = Time::frameCount();
    std::int64_t savedIn = -1;
    library.save(
        picture, "slow", [&](const pictures::SavedPicture&) { savedIn = Time::frameCount(); },
        [](const std::string& reason) { ADD_FAILURE() << reason; });
    driver.frame();
    EXPECT_EQ(savedIn, next);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Pallix" / "slow.png"));
    pictures::PicturesFolder::setOverride({});
}

TEST_F(DriverWorkTest, HeldWorkersAndWorkPastItsPatienceLetGameTimeRunOn) {
    // Held workers take nothing: the frames do not wait for a job nobody will do.
    Driver driver{engine, clock, {.workPatience = milliseconds(100)}};
    work.holdWorkers(true);
    bool heldDelivered = false;
    const auto held = work.run<int>([] { return 1; }, [&](int) { heldDelivered = true; });
    driver.advance(0.5);
    EXPECT_FALSE(heldDelivered);
    work.finish(held);
    EXPECT_TRUE(heldDelivered);
    work.holdWorkers(false);

    // A job that never ends by itself holds each frame for the patience, then lets it go.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    bool stuckDelivered = false;
    const auto stuck = work.run<int>(
        [open] {
            open.wait();
            return 2;
        },
        [&](int) { stuckDelivered = true; });
    driver.advance(0.1);
    EXPECT_GE(driver.elapsedSeconds(), 0.6);
    EXPECT_FALSE(stuckDelivered);
    gate.set_value();
    work.finish(stuck);
    EXPECT_TRUE(stuckDelivered);
}

}  // namespace
}  // namespace platform::drive
