/*
 * Turns the last server answer into a live coin count and holds the card and draw counts of the
 * themes. ServerTime restarts a stopwatch, DateTimeNow adds its reading to the server time,
 * elapsedSecondsNow measures from the last coin update to that moment, and coinAt converts the
 * seconds into coins. ServerTime and SetCoinInfoFromServer belong in the same frame, or one frame
 * mixes old and new values. Calls on the current theme find its list through currentThameIndex.
 */
#include "app/state/gv.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "app/content/asset_bundle_table.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/rx/frame_streams.h"
#include "platform/rx/observable.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/preferences.h"

namespace Pallix {

namespace {

constexpr const char* kSessionIdKey = "SessionId";
// Consent already stored is found only under this exact spelling, which differs from the
// accessor's name.
constexpr const char* kApprovedLoginKey = "IsApplovedLoginToSocialPlatform";

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Below the cap one coin comes back per interval, never beyond the cap; coins granted above
// the cap count in full, with nothing regained on top. 64-bit, so that extreme inputs clamp
// instead of overflowing.
int coinAt(int elapsedSeconds, int serverCoin, int maxCoin, int recoveryInterval) {
    // Zero must not reach the division. The quotient truncates toward zero: 299 s at 300 s per
    // coin gives 0, and an update date 600 s ahead of the clock gives -2, which lowers the count.
    const std::int64_t regained =
        recoveryInterval == 0 ? 0 : std::int64_t{elapsedSeconds} / recoveryInterval;
    const std::int64_t s = serverCoin, m = maxCoin;
    // Surplus above the cap, plus the part that can regain. With 35 coins, cap 30 and 3 regained:
    // 5 + min(38, 30) = 35. With 28 coins: 0 + min(31, 30) = 30.
    return clampToInt(std::max<std::int64_t>(s - m, 0) + std::min(regained + s, m));
}

std::out_of_range outOfRange(const std::string& what, std::int64_t index, std::size_t size) {
    return std::out_of_range("gv: " + what + " " + std::to_string(index) + " is outside 0 ... " +
                             std::to_string(static_cast<std::int64_t>(size) - 1));
}

}  // namespace

// ---- stopwatch ----------------------------------------------------------------------------

gv::MonotonicStopwatch::MonotonicStopwatch(const platform::Clock& clock)
    : clock_(&clock), startedAt_(clock.monotonic()) {}

void gv::MonotonicStopwatch::restart() {
    startedAt_ = clock_->monotonic();
}

platform::json::Ticks gv::MonotonicStopwatch::elapsed() const {
    return std::chrono::duration_cast<platform::json::Ticks>(clock_->monotonic() - startedAt_);
}

// ---- lifetime -----------------------------------------------------------------------------

gv::gv() = default;

gv::~gv() {
    // Screens may still hold these properties; their feeds call into this object.
    coin_.dispose();
    elapsedSeconds_.dispose();
}

// While CreateServices runs, the elapsed and coin streams are not built yet and the server count
// is about to be replaced, so a service must not subscribe to them there.
void gv::initialize() {
    createServices();
    currentCoinFromServer_ = IntProperty(0);  // before anything subscribes to it
    startCoinClock();
}

void gv::createServices() {
    if (CreateServices) CreateServices(*this);
}

// Chains two properties: the first samples the elapsed seconds per frame, the second recomputes
// the coins when that number or the server count changes. skip(1) drops the value handed over at
// subscription, so Coin stays without a value until a real update.
void gv::startCoinClock() {
    namespace rx = platform::rx;
    elapsedSeconds_ =
        ReadOnlyIntProperty(rx::everyUpdate()
                                .where([this](std::int64_t) {
                                    // While the object is inactive nothing is sampled, but the
                                    // stopwatch runs on, so the first active frame jumps to the
                                    // full elapsed time.
                                    return isActiveAndEnabled() && differenceTime_.has_value();
                                })
                                .select([this](std::int64_t) { return elapsedSecondsNow(); }));
    elapsedSeconds_.addTo(*this);

    // A new server count is applied at once, with the elapsed seconds of the last frame.
    const auto serverCoinChanged = currentCoinFromServer_.skip(1).select(
        [this](const int&) { return elapsedSeconds_.value(); });
    // Count, cap and interval are read when an event arrives. Setting MaxCoin or
    // CoinRecoveryInterval alone publishes nothing; it shows with the next elapsed second or
    // server count.
    coin_ = ReadOnlyIntProperty(elapsedSeconds_.merge(serverCoinChanged).select([this](int x) {
        return coinAt(x, currentCoinFromServer_.value(), maxCoin_, coinRecoveryInterval_);
    }));
    coin_.addTo(*this);
}

// ---- session ------------------------------------------------------------------------------

std::string gv::SessionId() {
    return Corvane::Runtime::Preferences::GetString(kSessionIdKey, std::string()).value_or("");
}

void gv::SessionId(const std::string& value) {
    Corvane::Runtime::Preferences::SetString(kSessionIdKey, value);
}

bool gv::IsApplovedLingToSocialPlatform() const {
    return Corvane::Runtime::Preferences::GetBool(kApprovedLoginKey, false);
}

void gv::IsApplovedLingToSocialPlatform(bool value) {
    Corvane::Runtime::Preferences::SetBool(kApprovedLoginKey, value);
}

// ---- coins and time -----------------------------------------------------------------------

void gv::ServerTime(const DateTime& time) {
    // The server time and the stopwatch's zero must move together. Without the restart, an answer
    // arriving 100 s after the previous one would put DateTimeNow 100 s ahead.
    serverDateTime_ = time;
    if (differenceTime_)
        differenceTime_->restart();
    else
        differenceTime_.emplace(engine().clock());
}

gv::DateTime gv::DateTimeNow() const {
    // Zero ticks count as no server time. Rebuilding the date from its ticks drops its kind, so
    // the sum is a plain reading.
    if (serverDateTime_.ticks() != 0 && differenceTime_)
        return DateTime(serverDateTime_.ticks()) + differenceTime_->elapsed();
    return DateTime::now(engine().clock());
}

int gv::elapsedSecondsNow() const {
    // Plain clock readings on both sides; integer division truncates toward zero.
    const auto difference = DateTimeNow() - coinLastUpdateDate_;
    // Clamped only after the division, since a default update date lies tens of billions of
    // seconds back.
    return clampToInt(difference.count() / DateTime::kTicksPerSecond);
}

void gv::SetCoinInfoFromServer(const DateTime& coinLastUpdateDate, int coin, int maxCoin) {
    coinLastUpdateDate_ = coinLastUpdateDate;
    maxCoin_ = maxCoin;
    // Last, because a changed count recomputes Coin at once and must find the new cap. An equal
    // count publishes nothing; the new date and cap then wait for the elapsed seconds to change.
    currentCoinFromServer_.setValue(coin);
}

// ---- collection ---------------------------------------------------------------------------

void gv::InitCardsCnt(const std::vector<std::vector<int>>& cardList,
                      const std::vector<int>& drawCntList) {
    if (cardList.empty()) throw std::out_of_range("gv: InitCardsCnt needs at least one theme");
    const std::size_t thameCnt = cardList.size();
    const std::size_t cardCnt = cardList.front().size();
    if (drawCntList.size() < thameCnt)
        throw std::out_of_range("gv: InitCardsCnt has " + std::to_string(drawCntList.size()) +
                                " draw counts for " + std::to_string(thameCnt) + " themes");
    // The build loop below reads cardCnt entries from every theme unchecked, so shorter themes are
    // refused here; longer ones pass and lose their tail.
    for (std::size_t t = 0; t < thameCnt; ++t)
        if (cardList[t].size() < cardCnt)
            throw std::out_of_range("gv: InitCardsCnt theme " + std::to_string(t + 1) + " has " +
                                    std::to_string(cardList[t].size()) + " cards, not " +
                                    std::to_string(cardCnt));

    // Built whole before it replaces the old collection, so a bad list changes nothing.
    std::vector<std::vector<IntProperty>> cards(thameCnt);
    std::vector<IntProperty> drawCounts;
    drawCounts.reserve(thameCnt);
    for (std::size_t t = 0; t < thameCnt; ++t) {
        cards[t].reserve(cardCnt);
        for (std::size_t c = 0; c < cardCnt; ++c)
            cards[t].emplace_back(cardList[t][c]);
        drawCounts.emplace_back(drawCntList[t]);
    }
    // Moving the vectors allocates nothing, so both lists change together. Subscribers of the old
    // properties are not told; a screen has to fetch new ones.
    posessionCardList = std::move(cards);
    thameDrawCount = std::move(drawCounts);
    thameCnt_ = static_cast<int>(thameCnt);
    cardCnt_ = static_cast<int>(cardCnt);
}

std::size_t gv::currentThameIndex() const {
    if (!posessionCardList || !thameDrawCount)
        throw std::logic_error("gv: the collection is not loaded (no login answer yet)");
    const std::size_t size = posessionCardList->size();
    // The theme number starts at 0, so even a loaded collection throws until a theme is chosen.
    if (currentThameNum_ < 1 || static_cast<std::size_t>(currentThameNum_) > size)
        throw outOfRange("theme index", std::int64_t{currentThameNum_} - 1, size);
    return static_cast<std::size_t>(currentThameNum_ - 1);
}

const std::vector<gv::IntProperty>& gv::currentThameCards() const {
    return (*posessionCardList)[currentThameIndex()];
}

const gv::IntProperty& gv::currentThameDrawCount() const {
    return (*thameDrawCount)[currentThameIndex()];
}

// The returned copy shares its value with the stored property, so a write through it reaches the
// collection; AddCardCnt relies on this.
gv::IntProperty gv::GetCardCntReactiveProperty(int index) const {
    const auto& cards = currentThameCards();
    // Checked against the list itself, not cardCnt_, which the CardCnt setter can change on its
    // own.
    if (index < 0 || static_cast<std::size_t>(index) >= cards.size())
        throw outOfRange("card index", index, cards.size());
    return cards[static_cast<std::size_t>(index)];
}

int gv::GetCardCnt(int index) const {
    return GetCardCntReactiveProperty(index).value();
}

void gv::AddCardCnt(int index, int value) {
    const IntProperty card = GetCardCntReactiveProperty(index);
    card.setValue(card.value() + value);
}

int gv::GetCurrentThameDrawCount() const {
    return currentThameDrawCount().value();
}

gv::IntProperty gv::GetCurrentThameDrawCountReactiveProperty() const {
    return currentThameDrawCount();
}

void gv::AddCurrentThameDrawCount(int n) {
    const IntProperty& count = currentThameDrawCount();
    count.setValue(count.value() + n);
}

// Sums every theme whatever CurrentThameNum is, so it needs its own check that the collection is
// loaded.
int gv::GetAllThameDrawCount() const {
    if (!thameDrawCount)
        throw std::logic_error("gv: the collection is not loaded (no login answer yet)");
    int total = 0;
    for (const auto& count : *thameDrawCount)
        total += count.value();
    return total;
}

int gv::GetRestCardCountToComplete() const {
    const auto& cards = currentThameCards();
    return static_cast<int>(std::count_if(cards.begin(), cards.end(),
                                          [](const IntProperty& c) { return c.value() == 0; }));
}

void gv::UnlockCard() {
    unlockCnt_.setValue(unlockCnt_.value() + 1);
}

// Only the table's inline members are used here, so gv needs no link to the content library.
AssetBundleLoader::CacheInfo gv::CurrentThameInfo() const {
    const AssetBundleTable* table = AssetBundleTable::Instance.get();
    if (!table) throw std::logic_error("gv::CurrentThameInfo: no asset bundle table");
    char number[16];
    // Pads to two digits: 3 gives 03, 12 stays 12, 100 stays 100. The number is not range-checked;
    // a wrong one ends in the failed lookup below.
    std::snprintf(number, sizeof number, "%02d", currentThameNum_);
    const std::string key =
        std::string(kAssetBundleKeyNames[static_cast<std::size_t>(AssetBundleType::Thame)]) + "_" +
        number;
    platform::Log::info("Thame:" + key);
    const auto found = table->AssetBundleInfos().find(key);
    if (found == table->AssetBundleInfos().end())
        throw Corvane::Extensions::KeyNotFoundException("gv::CurrentThameInfo: no bundle " + key);
    platform::Log::info("Bundle Name:" + found->second.Name);
    return found->second;
}

}  // namespace Pallix
