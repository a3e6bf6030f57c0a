#pragma once
// gv: the player's state for one run of the app. The session, the coin model with its
// server-corrected clock, the collection of every theme, the theme open on the theme screen
// and the two service objects. Screens bind their widgets to its reactive values; server
// answers write it. It lives on a scene object that survives scene loads.
//
// The coin model: the server reports its coin count with the time of its last coin update and
// its own current time; from then on gv counts regained coins itself, once per frame, on a
// stopwatch that carries the server time forward, until the next answer corrects it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/asset_bundle_loader.h"
#include "platform/engine/clock.h"
#include "platform/json/date_time.h"
#include "platform/rx/reactive_property.h"
#include "toolkit/error_code.h"
#include "toolkit/utils/unique_component.h"

namespace Pallix {

class VideoAdManager;
class SocialPlatformManager;

class gv : public Corvane::Runtime::Utils::UniqueComponent<gv> {
  public:
    using DateTime = platform::json::DateTime;
    using IntProperty = platform::rx::ReactiveProperty<int>;
    using ReadOnlyIntProperty = platform::rx::ReadOnlyReactiveProperty<int>;

    // Measures time on the engine's clock in 100-nanosecond ticks; never goes backwards.
    class MonotonicStopwatch {
      public:
        explicit MonotonicStopwatch(const platform::Clock& clock);
        void restart();  // back to zero, running
        platform::json::Ticks elapsed() const;

      private:
        const platform::Clock* clock_;
        platform::Clock::Duration startedAt_;
    };

    // Makes the video-ad manager, then the social platform manager, during initialize(). The
    // services layer installs it before gv is created; left empty, gv runs without them.
    static inline std::function<void(gv&)> CreateServices;

    gv();
    ~gv() override;

    // ---- session --------------------------------------------------------------------------
    // Kept in the preference store; "" on a fresh install. Static: a request made before gv
    // exists (the launch at startup) still sends the stored session.
    static std::string SessionId();
    void SessionId(const std::string& value);
    // Whether the player agreed to link the account to the platform sign-in; stored.
    bool IsApplovedLingToSocialPlatform() const;
    void IsApplovedLingToSocialPlatform(bool value);
    bool IsLogin() const { return isLogin_; }
    void IsLogin(bool value) { isLogin_ = value; }
    // The last error a screen recorded for presenting later.
    Corvane::ErrorCode ErrorCode() const { return errorCode_; }
    void ErrorCode(Corvane::ErrorCode code) { errorCode_ = code; }

    // ---- coins and time -------------------------------------------------------------------
    // Setting it (re)starts DifferenceTime.
    const DateTime& ServerTime() const { return serverDateTime_; }
    void ServerTime(const DateTime& time);
    // Time since the last ServerTime; none before the first.
    const std::optional<MonotonicStopwatch>& DifferenceTime() const { return differenceTime_; }
    // The server time carried forward by DifferenceTime; the device's local time while no
    // server time is known.
    DateTime DateTimeNow() const;

    // CoinLastUpdateDate, MaxCoin, then CurrentCoinFromServer (which recomputes Coin at once
    // when it changes). Called after ServerTime was set from the same answer.
    void SetCoinInfoFromServer(const DateTime& coinLastUpdateDate, int coin, int maxCoin);
    const DateTime& CoinLastUpdateDate() const { return coinLastUpdateDate_; }
    const IntProperty& CurrentCoinFromServer() const { return currentCoinFromServer_; }
    int MaxCoin() const { return maxCoin_; }
    void MaxCoin(int value) { maxCoin_ = value; }
    int CoinRecoveryInterval() const { return coinRecoveryInterval_; }  // seconds per coin
    void CoinRecoveryInterval(int seconds) { coinRecoveryInterval_ = seconds; }
    // Whole seconds from CoinLastUpdateDate to DateTimeNow, published when the number
    // changes; silent until the first server time.
    const ReadOnlyIntProperty& ElapsedSecondsFromCoinLastUpdate() const { return elapsedSeconds_; }
    // The coins the player has now: the server's count plus what came back since, capped.
    const ReadOnlyIntProperty& Coin() const { return coin_; }

    // ---- collection -----------------------------------------------------------------------
    // Rebuilds the collection: cardList[t][c] copies of card c of theme t + 1, drawCntList[t]
    // cards drawn in theme t + 1. CardCnt is the first theme's length; longer themes are cut
    // to it. An empty cardList, a shorter theme or a short drawCntList is std::out_of_range,
    // and the collection held before stays as it was. Properties taken from an earlier
    // collection no longer change.
    void InitCardsCnt(const std::vector<std::vector<int>>& cardList,
                      const std::vector<int>& drawCntList);

    // Cards of the theme CurrentThameNum by 0-based index. A theme or card number out of
    // range is std::out_of_range; before InitCardsCnt, std::logic_error.
    IntProperty GetCardCntReactiveProperty(int index) const;
    int GetCardCnt(int index) const;
    void AddCardCnt(int index, int value);
    int GetCurrentThameDrawCount() const;
    IntProperty GetCurrentThameDrawCountReactiveProperty() const;
    void AddCurrentThameDrawCount(int n);
    int GetAllThameDrawCount() const;
    // Cards of the current theme of which the player owns no copy.
    int GetRestCardCountToComplete() const;

    const IntProperty& UnlockCnt() const { return unlockCnt_; }  // icons unlocked this run
    void UnlockCard();

    int CurrentThameNum() const { return currentThameNum_; }  // 1-based
    void CurrentThameNum(int num) { currentThameNum_ = num; }
    // The asset bundle table's record of the theme CurrentThameNum ("Thame_" and the number in
    // two digits at least). No record is a KeyNotFoundException; no table, std::logic_error.
    AssetBundleLoader::CacheInfo CurrentThameInfo() const;
    int ThameCnt() const { return thameCnt_; }
    void ThameCnt(int count) { thameCnt_ = count; }
    int CardCnt() const { return cardCnt_; }
    void CardCnt(int count) { cardCnt_ = count; }

    // ---- services -------------------------------------------------------------------------
    Pallix::VideoAdManager* VideoAdManager() const { return videoAdManager_.get(); }
    void VideoAdManager(std::shared_ptr<Pallix::VideoAdManager> manager) {
        videoAdManager_ = std::move(manager);
    }
    Pallix::SocialPlatformManager* SocialPlatform() const { return socialPlatform_.get(); }
    void SocialPlatform(std::shared_ptr<Pallix::SocialPlatformManager> manager) {
        socialPlatform_ = std::move(manager);
    }

  protected:
    void initialize() override;

  private:
    void createServices();
    void startCoinClock();
    int elapsedSecondsNow() const;
    // The current theme's cards; throws as described above.
    const std::vector<IntProperty>& currentThameCards() const;
    const IntProperty& currentThameDrawCount() const;
    std::size_t currentThameIndex() const;

    Corvane::ErrorCode errorCode_ = Corvane::ErrorCode::None;
    bool isLogin_ = false;
    std::optional<MonotonicStopwatch> differenceTime_;
    DateTime coinLastUpdateDate_;
    ReadOnlyIntProperty elapsedSeconds_;
    DateTime serverDateTime_;
    ReadOnlyIntProperty coin_;
    IntProperty currentCoinFromServer_{0};
    int maxCoin_ = 0;
    int coinRecoveryInterval_ = 0;
    // Absent until the first InitCardsCnt.
    std::optional<std::vector<std::vector<IntProperty>>> posessionCardList;
    std::optional<std::vector<IntProperty>> thameDrawCount;
    int thameCnt_ = 0;
    int cardCnt_ = 0;
    IntProperty unlockCnt_{0};
    int currentThameNum_ = 0;
    // Shared pointers so that gv can hold them while their classes are unknown here.
    std::shared_ptr<Pallix::VideoAdManager> videoAdManager_;
    std::shared_ptr<Pallix::SocialPlatformManager> socialPlatform_;
};

}  // namespace Pallix
