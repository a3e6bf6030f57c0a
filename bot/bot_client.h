#pragma once
// One headless player: the app's own engine, gv and bundle table, and the server calls of the
// bot's commands. Each call runs the engine until its stream ends (or the time cap passes, on
// real time) and comes back as a CallReport. On the real clock game time runs as it does in
// the app; on a manual clock it stands still during calls and moves only when the owner
// advances it, so that tests can set the app's clock beside the server's.
//
// gv and the bundle table are unique per process, so one client lives at a time; apply the
// settings (bot_settings.h) before making it.

#include <functional>
#include <string>

#include "bot/call_report.h"
#include "bot/command_line.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"

namespace Pallix {
class gv;
class AssetBundleTable;
}  // namespace Pallix

namespace Pallix::Bot {

class BotClient {
  public:
    // Beyond the app's own 60-second time-out, so that the app reports its failure first.
    static constexpr double CallCapSeconds = 90;
    static constexpr int DownloadAttempts = 3;

    BotClient();
    explicit BotClient(platform::Clock& clock);  // the engine's clock; it must outlive the bot
    ~BotClient();
    BotClient(const BotClient&) = delete;
    BotClient& operator=(const BotClient&) = delete;

    // The launch call through the bundle table: the names of the bundles offered.
    CallReport Launch();
    // Signs in (as the account linked to the platform id, else the stored session's player,
    // else a new one) and keeps the new session and the coins in gv.
    CallReport Login();
    // The platform sign-in's id the logins send; empty (the default) for none.
    void PlatformId(std::string id) { platformId_ = std::move(id); }
    // One paid ten-card draw on theme `thame`, or the free one.
    CallReport Draw(int thame, bool free);

    // The floor of load runs: posts the bytes of a paid draw on theme 1 to the server's health
    // endpoint, which reads none of them.
    CallReport Floor();

    // Downloads (or takes from the cache) the bundle the table lists under `readableName`,
    // opens it and loads every asset in it.
    CallReport Bundle(const std::string& readableName);

    // Runs `command`, handing each call's report to `report`; stops at the first failed call.
    // True when every call succeeded.
    bool Run(const Command& command, const std::function<void(const CallReport&)>& report);

    gv& State() const { return *state_; }
    AssetBundleTable& Table() const { return *table_; }
    // One frame, so that what depends on game time (the coins shown) catches up with the clock.
    void Frame() { engine_.tick(); }

  private:
    template <class T>
    struct Outcome;
    template <class T, class Stream>
    Outcome<T> await(const Stream& stream);

    platform::RealClock ownClock_;
    platform::Clock& clock_;
    platform::RealClock wall_;  // the time cap and the pacing of frames during calls
    platform::Engine engine_{clock_};
    std::string platformId_;
    gv* state_ = nullptr;
    AssetBundleTable* table_ = nullptr;
};

}  // namespace Pallix::Bot
