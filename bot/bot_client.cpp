#include "bot/bot_client.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/asset_bundle_table.h"
#include "app/content/bundle_names.h"
#include "app/content/observable_web_request.h"
#include "app/core/config.h"
#include "app/core/game_config.h"
#include "app/protocol/draw_request.h"
#include "app/protocol/error_handler.h"
#include "app/protocol/web_api.h"
#include "app/state/gv.h"
#include "platform/engine/application.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/json/reader.h"

namespace Pallix::Bot {
namespace {

using platform::json::Array;
using platform::json::Object;

// The pipeline answers maintenance, an unsupported version and an ended session with a notice
// and no value; without a dialog to show it, the notice is logged under this prefix.
constexpr std::string_view NoticePrefix = NoMessageBoxPrefix;
// The parser logs each answer's inner document under this prefix (up to a length).
constexpr std::string_view AnswerPrefix = "[SuccessResponse] JSON: ";

// The operator's note a maintenance answer carries in its Result; "" when it has none, or
// when the document was too long to be logged whole.
std::string maintenanceNote(const std::string& logged) {
    try {
        const platform::json::Value inner = platform::json::parse(logged);
        const auto* result = inner.isObject() ? inner.asObject().find("Result") : nullptr;
        const auto* message =
            result && result->isObject() ? result->asObject().find("Message") : nullptr;
        return message && message->isString() ? message->asString() : "";
    } catch (const std::exception&) {
        return "";
    }
}

// The failure class a notice stands for, named like the exception the pipeline caught.
std::string noticeClass(std::string_view caption) {
    // The caption must match as a whole. A notice with some other caption still fails the call, as
    // NoAnswer, and its text goes into the report as the message.
    if (caption == PipelineNotices::MaintenanceCaption) return "MaintenanceException";
    if (caption == PipelineNotices::VersionCaption) return "VersionNotSupportedException";
    if (caption == PipelineNotices::SessionCaption) return "SessionTimeoutException";
    return "NoAnswer";
}

// Login and Draw both report coins through this, so a reader finds them under the same names in
// either line.
Object coinsOf(const UserCoinParam& user) {
    return Object{{"coins", user.Coin()},
                  {"maxCoin", user.MaxCoin()},
                  {"coinLastUpdateDate", user.CoinLastUpdateDate().toString()}};
}

// `from` is taken by value, so its members can be moved out without touching an object the caller
// still needs.
void append(Object& into, Object from) {
    for (auto& member : from)
        into.set(member.key, std::move(member.value));
}

// The coins as the answer reports them, carried forward by gv from the answer's server time.
void keepCoins(gv& state, const Corvane::Runtime::Network::HttpResponse& answer,
               const UserCoinParam& user) {
    state.ServerTime(answer.ServerTime());
    state.SetCoinInfoFromServer(user.CoinLastUpdateDate(), user.Coin(), user.MaxCoin());
}

}  // namespace

template <class T>
struct BotClient::Outcome {
    std::vector<T> values;
    std::exception_ptr error;
    bool completed = false;
    bool timedOut = false;
    std::string notice;  // the caption of the notice the call ended with, if any
    std::string answer;  // the last answer parsed, as the parser logged it

    // The failed report of a call that brought no value, or nothing when it brought one.
    std::optional<CallReport> failure(std::string_view call) const {
        if (error) return Failed(call, error);
        if (timedOut) return Failed(call, "Timeout", "no answer within the time cap");
        if (!values.empty()) return std::nullopt;
        if (!notice.empty()) {
            CallReport report = Failed(call, noticeClass(notice), notice);
            const std::string note =
                notice == PipelineNotices::MaintenanceCaption ? maintenanceNote(answer) : "";
            if (!note.empty()) report.line.find("error")->asObject().set("serverNotice", note);
            return report;
        }
        return Failed(call, "NoAnswer", "the call ended without an answer");
    }
};

template <class T, class Stream>
BotClient::Outcome<T> BotClient::await(const Stream& stream) {
    auto outcome = std::make_shared<Outcome<T>>();
    std::vector<platform::LogCapture::Line> logged;
    // The notice of a call reaches the bot as a log line: a release build's log is off, so it
    // is on while the call runs, and what it said goes on only where the log was on.
    const bool logWasOn = platform::Log::enabled();
    {
        const platform::LogCapture capture;
        platform::Log::setEnabled(true);
        auto subscription =
            stream.subscribe([outcome](const T& value) { outcome->values.push_back(value); },
                             [outcome](std::exception_ptr e) { outcome->error = e; },
                             [outcome] { outcome->completed = true; });
        const auto cap = std::chrono::duration_cast<platform::Clock::Duration>(
            std::chrono::duration<double>(CallCapSeconds));
        const auto start = wall_.monotonic();
        while (!outcome->error && !outcome->completed) {
            if (wall_.monotonic() - start > cap) {
                outcome->timedOut = true;
                subscription.dispose();
                break;
            }
            engine_.tick();
            // The transfers run on their own threads; a frame every millisecond is plenty. A
            // real pause, so that a manual clock stays where its owner put it.
            wall_.sleepFor(std::chrono::milliseconds(1));
        }
        logged = capture.lines();
        platform::Log::setEnabled(logWasOn);
    }
    // The lines go on to wherever the log went before the call.
    for (const auto& line : logged) {
        if (logWasOn) platform::Log::write(line.level, line.text);
        if (line.text.starts_with(NoticePrefix))
            outcome->notice = line.text.substr(NoticePrefix.size());
        if (line.text.starts_with(AnswerPrefix))
            outcome->answer = line.text.substr(AnswerPrefix.size());
    }
    return *outcome;
}

// Only a reference to ownClock_ is taken here. The member is declared ahead of engine_, so it is
// constructed by the time the engine receives it; moving it below engine_ would break that.
BotClient::BotClient() : BotClient(ownClock_) {}

BotClient::BotClient(platform::Clock& clock) : clock_(clock) {
    // A notice that would send the player to the store must not open a browser here.
    platform::Application::setUrlOpener([](std::string_view) {});
    // The notices of an ended session or maintenance send the player to the main menu; the
    // bot has no screens, so every scene is empty, and its own objects survive the loads.
    for (std::string_view scene :
         {Config::Scene::Startup, Config::Scene::MainMenu, Config::Scene::ThameMenu})
        engine_.scenes().registerScene(std::string(scene), [](platform::Engine&) {});
    platform::GameObject& stateObject = engine_.createObject("gv");
    stateObject.markDontDestroyOnLoad();
    // state_ and table_ are borrowed pointers to components that live in the engine's objects. A
    // scene load that destroyed those objects would leave them dangling, hence the marks.
    state_ = &stateObject.addComponent<gv>();
    platform::GameObject& tableObject = engine_.createObject("AssetBundleTable");
    tableObject.markDontDestroyOnLoad();
    table_ = &tableObject.addComponent<AssetBundleTable>();
    engine_.tick();
}

BotClient::~BotClient() {
    platform::Application::setUrlOpener(nullptr);
}

CallReport BotClient::Launch() {
    constexpr const char* call = "launch";
    const auto outcome =
        await<platform::rx::Unit>(table_->loadInfo(WebAPI::LoadAssetBundleEntries));
    if (auto failure = outcome.failure(call)) return *failure;
    CallReport report = Succeeded(call);
    report.line.set("resultCode", 0);
    Array names;
    for (const auto& [readable, info] : table_->AssetBundleInfos())
        names.emplace_back(readable);
    report.line.set("bundles", std::move(names));
    return report;
}

CallReport BotClient::Login() {
    constexpr const char* call = "login";
    const auto outcome =
        await<LoginResponse>(WebAPI::Login(platformId_, SocialPlatformType::PlayGamesServices));
    if (auto failure = outcome.failure(call)) return *failure;
    const LoginResponse& answer = outcome.values.front();
    // This check comes before the writes to gv below, so an answer without a player does not
    // replace the session and coins kept there.
    if (!answer.User()) return Failed(call, "NoUser", "the login answer named no player");
    state_->SessionId(answer.SessionId());
    state_->IsLogin(true);
    state_->CoinRecoveryInterval(answer.CoinTime());
    keepCoins(*state_, answer, *answer.User());

    CallReport report = Succeeded(call);
    report.line.set("resultCode", static_cast<int>(answer.ResultCode()));
    report.line.set("userId", answer.User()->Id());
    append(report.line, coinsOf(*answer.User()));
    report.line.set("coinTime", answer.CoinTime());
    report.line.set("thames", static_cast<std::int64_t>(answer.UserCard().size()));
    report.line.set("isFirstLogin", answer.IsFirstLogin());
    return report;
}

CallReport BotClient::Draw(int thame, bool free) {
    constexpr const char* call = "draw";
    const std::string thameName = BundleNames::ThameName(thame);
    const auto outcome =
        await<DrawResponse>(WebAPI::Draw(thameName, free ? DrawType::FreeTen : DrawType::Ten));
    if (auto failure = outcome.failure(call)) return *failure;
    const DrawResponse& answer = outcome.values.front();
    if (!answer.IsSuccess()) return Failed(call, "NoResult", "the draw answer held no result");
    // A draw answer may come without a player. gv then keeps the coins it had, and the report has
    // no coin members, though the draw still counts as a success.
    if (answer.User()) keepCoins(*state_, answer, *answer.User());

    CallReport report = Succeeded(call);
    report.line.set("resultCode", static_cast<int>(answer.ResultCode()));
    report.line.set("thame", thameName);
    report.line.set("drawType", free ? "FreeTen" : "Ten");
    if (answer.User()) append(report.line, coinsOf(*answer.User()));
    // "cards" is present in every successful report, as an empty array when the answer lists no
    // numbers.
    Array cards;
    if (answer.CardNums())
        for (int card : *answer.CardNums())
            cards.emplace_back(card);
    report.line.set("cards", std::move(cards));
    report.line.set("complete", answer.IsComplete());
    report.line.set("bonusChance", answer.IsBonusChance());
    report.line.set("includeRare", answer.IsIncludeRare());
    report.line.set("includeSecret", answer.IsIncludeSecret());
    return report;
}

CallReport BotClient::Floor() {
    constexpr const char* call = "floor";
    // A real DrawRequest supplies both the form and the headers. The answer is taken as plain text
    // and not parsed, so even an empty body counts as a value.
    const DrawRequest draw(BundleNames::ThameName(1), DrawType::Ten);
    const Corvane::Runtime::Network::WebForm form = draw.Form();
    const auto outcome = await<std::string>(ObservableWebRequest::Post(
        GameConfig::Game_Server_Url + "/Health",
        ObservableWebRequest::PostData(form.Fields().begin(), form.Fields().end()),
        ObservableWebRequest::Headers(draw.Headers().begin(), draw.Headers().end())));
    if (auto failure = outcome.failure(call)) return *failure;
    return Succeeded(call);
}

CallReport BotClient::Bundle(const std::string& readableName) {
    constexpr const char* call = "bundle";
    // A pointer, because the lookup has to sit inside the try while its result is used after it.
    // An unknown name thus becomes a failed report and starts no download.
    const AssetBundleLoader::CacheInfo* info = nullptr;
    try {
        info = &table_->Info(readableName);
    } catch (...) {
        return Failed(call, std::current_exception());
    }
    const auto outcome = await<AssetBundleLoader::Bundle>(
        AssetBundleLoader::StartCacheOrDownload(*info, DownloadAttempts, true));
    if (auto failure = outcome.failure(call)) return *failure;
    // failure() checks only that a value arrived, and that value can itself be a null bundle.
    if (!outcome.values.front())
        return Failed(call, "NoAnswer", "the download ended without a bundle");
    const AssetBundleLoader::Bundle& bundle = outcome.values.front();
    const std::vector<std::string> names = bundle->assetNames();
    // One asset that cannot be loaded fails the whole bundle. Both returns from here on unload it
    // first, and the byte size is read before the unload.
    for (const std::string& name : names) {
        if (!bundle->loadAsset(name)) {
            bundle->unload();
            return Failed(call, "AssetLoadError", readableName + ": cannot load " + name);
        }
    }
    CallReport report = Succeeded(call);
    report.line.set("name", readableName);
    report.line.set("assets", static_cast<std::int64_t>(names.size()));
    report.line.set("bytes", static_cast<std::int64_t>(bundle->byteSize()));
    bundle->unload();
    return report;
}

bool BotClient::Run(const Command& command, const std::function<void(const CallReport&)>& report) {
    // Each line carries the call's latency in milliseconds, for load runs.
    auto step = [&](std::string_view name, auto call) {
        // Latency is taken from the engine's clock, so a manual clock that nobody advances during
        // the call reports 0 ms.
        const auto start = clock_.monotonic();
        // Whatever a report's reading meets is that call's failure, never the end of the run.
        CallReport r = [&] {
            try {
                return call();
            } catch (...) {
                return Failed(name, std::current_exception());
            }
        }();
        const std::chrono::duration<double, std::milli> took = clock_.monotonic() - start;
        r.line.set("ms", took.count());
        // This stands outside the try, so an exception thrown by the callback leaves Run and is
        // not reported as a failed call.
        report(r);
        return r.ok;
    };
    const auto launch = [this] { return Launch(); };
    const auto login = [this] { return Login(); };
    switch (command.kind) {
        case CommandKind::Launch:
            return step("launch", launch);
        case CommandKind::Login:
            return step("login", login);
        case CommandKind::Draw:
            // A count of zero makes no call and returns true.
            for (int i = 0; i < command.count; ++i)
                if (!step("draw", [&] { return Draw(command.thame, command.free); })) return false;
            return true;
        case CommandKind::Play:
            // Play ignores the command's theme and free flag: it makes paid draws on theme 1. With
            // a count of 5 it gives at most 7 reports, the launch and the login included.
            if (!step("launch", launch) || !step("login", login)) return false;
            for (int i = 0; i < command.count; ++i)
                if (!step("draw", [this] { return Draw(1, false); })) return false;
            return true;
        case CommandKind::Floor:
            for (int i = 0; i < command.count; ++i)
                if (!step("floor", [this] { return Floor(); })) return false;
            return true;
        case CommandKind::Bundles: {
            if (!step("launch", launch)) return false;
            bool all = true;
            // Unlike the draws, a failed bundle does not stop the loop. step stands to the left of
            // && so that it runs even when `all` is already false; swapped, the first failure
            // would skip the remaining bundles.
            for (const auto& entry : table_->AssetBundleInfos())
                all = step("bundle", [&] { return Bundle(entry.first); }) && all;
            return all;
        }
    }
    // Reached only by a kind that has no case above, since each case returns.
    return false;
}

}  // namespace Pallix::Bot
