// The app's answer records on arbitrary answers, from the deciphered JSON on: the input after
// its first byte is the answer the server enciphers ({"Version": ..., "ResultCode": ...,
// "Result": ...}); it is enciphered here with the answer key and read as the app reads the
// body of that call, then handed on as the app hands it on:
//   first byte % 4 = 0  Launch: LaunchResponse, its entries, the bundle table's load
//                    1  Login: LoginResponse into gv, then the login's apply
//                    2  Draw: DrawResponse, then the draw screen's answer check against a
//                       theme of 1 + (first byte >> 2) cards
//                    3  UpdateAssetBundle: the envelope alone
// Every input starts from the same state: a fresh gv holding a known collection and coins, a
// fresh bundle table.
//
// An answer is either taken or refused with a std::exception (which the call shows as a
// dialog); anything else escapes and stops the run. What the records document must hold: a
// refused login leaves gv as it was; a taken draw passes the draw rules; a taken launch fills
// a table whose lists resolve.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/asset_bundle_table.h"
#include "app/content/bundle_names.h"
#include "app/protocol/draw_response.h"
#include "app/protocol/launch_response.h"
#include "app/protocol/login_response.h"
#include "app/protocol/update_asset_bundle_response.h"
#include "app/screens/draw/draw_answer.h"
#include "app/services/login_answer.h"
#include "app/state/gv.h"
#include "fuzz/answer_cipher.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/picked_input.h"
#include "fuzz/quiet_log.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/rx/rx.h"
#include "toolkit/corvane_exception.h"
#include "toolkit/preferences.h"

namespace {

using namespace Pallix;
using Corvane::Runtime::Network::HeaderMap;

const HeaderMap kHeaders{{"STATUS", "HTTP/1.1 200 OK"}};

struct World {
    // gv keeps the session in the preference store: a directory of this run's own.
    platform::testing::ScopedUserDir data{platform::testing::UserDir::Data};
    platform::ManualClock clock;
    platform::Engine engine{clock};
    fuzz::AnswerCipher cipher;
};
World* g_world = nullptr;

// What a refused answer must leave as it was.
struct GvState {
    int thameCnt = 0;
    int cardCnt = 0;
    std::vector<std::vector<int>> cards;
    std::vector<int> drawCounts;
    int coinFromServer = 0;
    int maxCoin = 0;
    int coinTime = 0;
    platform::json::DateTime serverTime;
    platform::json::DateTime coinLastUpdate;
    bool operator==(const GvState&) const = default;
};

GvState stateOf(gv& state) {
    GvState s;
    s.thameCnt = state.ThameCnt();
    s.cardCnt = state.CardCnt();
    const int current = state.CurrentThameNum();
    for (int t = 1; t <= s.thameCnt; ++t) {
        state.CurrentThameNum(t);
        std::vector<int>& cards = s.cards.emplace_back();
        for (int c = 0; c < s.cardCnt; ++c)
            cards.push_back(state.GetCardCnt(c));
        s.drawCounts.push_back(state.GetCurrentThameDrawCount());
    }
    state.CurrentThameNum(current);
    s.coinFromServer = state.CurrentCoinFromServer().value();
    s.maxCoin = state.MaxCoin();
    s.coinTime = state.CoinRecoveryInterval();
    s.serverTime = state.ServerTime();
    s.coinLastUpdate = state.CoinLastUpdateDate();
    return s;
}

// A gv as a signed-in run has it: three themes of four cards, 7 of 30 coins.
gv& freshGv(platform::GameObject& holder) {
    gv& state = holder.addComponent<gv>();
    state.InitCardsCnt({{1, 0, 2, 0}, {0, 0, 0, 0}, {3, 1, 1, 1}}, {3, 0, 6});
    state.CurrentThameNum(1);
    state.ServerTime(*platform::json::DateTime::parse("2030-04-01T09:30:00"));
    state.CoinRecoveryInterval(300);
    state.SetCoinInfoFromServer(*platform::json::DateTime::parse("2030-04-01T09:00:00"), 7, 30);
    return state;
}

void launch(const std::string& body) {
    std::optional<LaunchResponse> response;
    AssetBundleEntries entries;
    try {
        response.emplace(kHeaders, body);
        entries = response->Entries();
    } catch (const std::exception&) {
        return;
    }
    platform::GameObject& holder = g_world->engine.createObject("AssetBundleTable");
    AssetBundleTable& table = holder.addComponent<AssetBundleTable>();
    bool done = false;
    bool failed = false;
    table.loadInfo([&entries](const std::string&) { return platform::rx::just(entries); })
        .subscribe([](const platform::rx::Unit&) {}, [&](std::exception_ptr) { failed = true; },
                   [&] { done = true; });
    fuzz::check(done != failed, "the table's load neither completed nor failed");
    if (done) {
        fuzz::check(table.Loaded(), "a loaded answer leaves the table empty");
        fuzz::check(table.ThameList().size() + table.BannerList().size() <= entries.size(),
                    "the table lists more bundles than the answer");
    }
    g_world->engine.destroyImmediate(holder);
}

void login(const std::string& body) {
    platform::GameObject& holder = g_world->engine.createObject("gv");
    gv& state = freshGv(holder);
    const GvState before = stateOf(state);
    bool taken = false;
    try {
        const LoginResponse response(kHeaders, body);
        const GvState parsed = stateOf(state);
        try {
            LoginAnswer::apply(response);
            taken = true;
        } catch (const std::exception&) {
            fuzz::check(stateOf(state) == parsed, "a refused login answer changed gv");
        }
    } catch (const std::exception&) {
        fuzz::check(stateOf(state) == before, "a login answer that cannot be read changed gv");
    }
    if (taken) {
        const GvState after = stateOf(state);
        fuzz::check(after.thameCnt >= 1 && after.thameCnt <= BundleNames::kThameCount,
                    "a login taken with no theme or more themes than there are");
        fuzz::check(after.coinTime > 0, "a login taken with a coin time of none");
        fuzz::check(after.coinFromServer >= 0 && after.maxCoin >= 0,
                    "a login taken with coins below 0");
    }
    g_world->engine.destroyImmediate(holder);
}

void draw(const std::string& body, int cardCnt) {
    std::optional<DrawResponse> response;
    try {
        response.emplace(kHeaders, body);
    } catch (const std::exception&) {
        return;
    }
    if (response->CardNums())
        for (int card : *response->CardNums())
            fuzz::check(card >= 0, "a draw answer names a card below 0");
    DrawAnswer answer;
    try {
        answer = DrawAnswer::read(*response, cardCnt);
    } catch (const MalformedDrawAnswer&) {
        return;
    }
    const int n = static_cast<int>(answer.cardNums.size());
    fuzz::check(n >= 1 && n <= DrawAnswer::MaxCards, "a draw taken with no card or too many");
    fuzz::check((n >= 11) == answer.isBonusChance, "a draw taken with a bonus of other than 11-12");
    fuzz::check(!answer.isIncludeSecret || n >= 10, "a draw taken with a secret below 10 cards");
    for (int card : answer.cardNums)
        fuzz::check(card >= 0 && card < cardCnt, "a draw taken with a card outside the theme");
    fuzz::check(answer.coin >= 0 && answer.maxCoin >= 0, "a draw taken with coins below 0");
}

void updateAssetBundle(const std::string& body) {
    try {
        const UpdateAssetBundleResponse response(kHeaders, body);
    } catch (const std::exception&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    static World world;
    g_world = &world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::pickedInput(data, size);
    if (!input) return 0;
    const std::uint8_t how = input->pick;
    const std::string body = g_world->cipher.body(input->rest);
    // The store's values are no part of an answer's reading: each input reads them afresh.
    Corvane::Runtime::Preferences::Clear();
    switch (how & 3) {
        case 0:
            launch(body);
            break;
        case 1:
            login(body);
            break;
        case 2:
            draw(body, 1 + (how >> 2));
            break;
        default:
            updateAssetBundle(body);
            break;
    }
    // A frame lets the engine sweep what the destroyed objects' subscriptions left.
    g_world->engine.tick();
    return 0;
}
