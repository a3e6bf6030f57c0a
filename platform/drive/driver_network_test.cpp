// The driver's frames against a real server on 127.0.0.1: a request holds virtual time still
// until it is answered, so a slow server makes a run slower, never different; a silent one
// lets virtual time run on once the driver's patience is spent.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/drive/driver.h"
#include "platform/engine/time.h"
#include "platform/net/test_server.h"
#include "platform/net/web_request.h"

namespace platform::drive {
namespace {

// Sends a GET from inside a frame (a request goes to the engine running it) and notes the
// frame and the game time at which its answer was handed over.
class Fetcher : public Component {
  public:
    explicit Fetcher(std::string url) : url_(std::move(url)) {}
    void update() override {
        if (!operation_) {
            operation_ = net::WebRequest::get(url_)->send();
            sentFrame = Time::frameCount();
            sentAt = Time::timeAsDouble();
        } else if (doneFrame < 0 && operation_->isDone()) {
            doneFrame = Time::frameCount();
            doneAt = Time::timeAsDouble();
        }
    }
    std::string answer() const {
        return operation_ && operation_->isDone() ? operation_->request()->downloadHandler()->text()
                                                  : "";
    }

    std::int64_t sentFrame = -1, doneFrame = -1;
    double sentAt = 0, doneAt = 0;

  private:
    std::string url_;
    std::shared_ptr<net::WebRequestAsyncOperation> operation_;
};

class DriverNetworkTest : public ::testing::Test {
  protected:
    DriverNetworkTest() {
        server.route(
            "GET", "/slow",
            [](const net::testing::ServedRequest& request, net::testing::ServedResponse& response) {
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::stoi(request.params.at("ms"))));
                response.body = "answered";
            });
        server.holdRoute("/silent");
        server.start();
    }
    ~DriverNetworkTest() override { server.release(); }

    net::testing::TestServer server;  // outlives the engine, whose connections go first
    ManualClock clock;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(clock);
};

TEST_F(DriverNetworkTest, AnAnswerTakesOneFrameHoweverSlowTheServer) {
    // A 0.6 s real wait is 36 frames of game time on the clock: past a 0.25 s time-out of the
    // app, had virtual time run on while the server worked.
    for (const int delayMs : {0, 600}) {
        SCOPED_TRACE(delayMs);
        Engine engine{clock};
        Driver driver{engine, clock};
        auto& fetcher = engine.createObject("Fetcher").addComponent<Fetcher>(
            server.baseUrl() + "/slow?ms=" + std::to_string(delayMs));
        driver.advance(0.25);
        ASSERT_GE(fetcher.doneFrame, 0) << "no answer within 0.25 s of game time";
        EXPECT_EQ(fetcher.answer(), "answered");
        EXPECT_EQ(fetcher.doneFrame - fetcher.sentFrame, 1);
        EXPECT_NEAR(fetcher.doneAt - fetcher.sentAt, 1.0 / 60, 1e-6);
    }
}

TEST_F(DriverNetworkTest, ASilentServerLetsGameTimeRunOnOnceThePatienceIsSpent) {
    Driver driver{*engine, clock, {.networkPatience = std::chrono::milliseconds(200)}};
    auto& fetcher =
        engine->createObject("Fetcher").addComponent<Fetcher>(server.baseUrl() + "/silent");
    driver.advance(2);
    EXPECT_GE(driver.elapsedSeconds(), 2);
    EXPECT_EQ(server.heldCount(), 1);
    EXPECT_LT(fetcher.doneFrame, 0) << "the held request was answered";
    engine.reset();  // its connection goes before the server lets the held request go
}

}  // namespace
}  // namespace platform::drive
