#pragma once
// The card draw of the theme screen: asks the server for ten cards of the current theme
// (paid, or free after a rewarded video), plays the draw animation with the bonus (11th and
// 12th card) or secret sequence the answer calls for, shows the cards drawn with "new"
// badges until the next tap, and books them into gv. A complete theme plays the movie.
//
// Only the clips' lengths time the sequences; every step's timer ends with the controller.
#include <exception>
#include <memory>
#include <vector>

#include "app/protocol/draw_type.h"
#include "app/screens/draw/draw_answer.h"
#include "app/screens/draw/thame_wallpapers.h"
#include "platform/anim/animation_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/render/image.h"
#include "platform/rx/reactive_property.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "toolkit/behaviour.h"

namespace Pallix {

class MiniWallpaperNode;
class MoviePlayer;
class Wallpaper;

class DrawController : public Corvane::Runtime::MyBehaviour {
  public:
    using Clip = std::shared_ptr<const platform::anim::AnimationClip>;
    using Sprite = std::shared_ptr<const platform::render::Image>;

    static constexpr const char* FreeDrawOffer =
        "動画を視聴することで10枚カードを\nドローできます。\n視聴しますか？";
    static constexpr const char* NotEnoughCoinOffer =
        "コインが足りません。\n動画を視聴することで10枚カードを\nドローできます。\n視聴しますか？";
    static constexpr const char* NotEnoughCoin = "コインが足りません。";
    static constexpr const char* VideoFailedCaption = "エラー";
    static constexpr const char* VideoFailed = "動画視聴に失敗しました";
    static constexpr double BonusPauseSeconds = 1;

    // Set in the screen layout.
    platform::Handle<platform::GameObject> shakeLayer;
    platform::Handle<platform::ui::Button> drawFreeTen;
    platform::Handle<platform::ui::Button> drawTen;
    platform::Handle<Wallpaper> wallpaper;
    platform::Handle<platform::Component> thameMenuUI;  // the theme screen (ThameWallpapers)
    std::vector<platform::Handle<platform::GameObject>> drawObjects;  // One, Ten
    std::vector<Clip> drawClips;
    std::vector<platform::Handle<platform::GameObject>> animObjects;  // 11th, 12th, secret
    std::vector<Clip> animClips;
    platform::Handle<platform::ui::Image> cardImg11;
    platform::Handle<platform::ui::Image> cardImg12;
    platform::Handle<platform::ui::Image> secretImg;
    // The revealed cards' numbers (optional).
    platform::Handle<platform::ui::Text> cardTag11;
    platform::Handle<platform::ui::Text> cardTag12;
    platform::Handle<platform::ui::Text> secretTag;
    platform::Handle<platform::GameObject> miniWallpaperPanel;
    std::vector<platform::Handle<MiniWallpaperNode>> miniWallpaperNodes;
    platform::Handle<MoviePlayer> completeMovie;

    bool IsDraw() const { return isDraw; }
    bool IsResult() const { return isResult; }

    void ReceiveResult(DrawType type);
    void DrawCard(DrawType type);
    void EndAnimation(int drawNum);

    // Whether the card at `currentCnt` does not occur earlier in `cardNums`.
    static bool CheckDuplicate(const std::vector<int>& cardNums, int currentCnt);
    // The extra sequence for n cards: 1 for 12, 0 for 11, 2 for 10 with the secret, else -1.
    static int AnimNum(int n, bool includeSecret);
    int AnimNum(int n) const { return AnimNum(n, isIncludeSecret); }

  protected:
    void start() override;
    void update() override;

  private:
    void onAnswer(DrawType type, const DrawAnswer& answer);
    void onDrawError(const std::exception_ptr& error);
    void offerVideo(const char* message);
    void watchVideo();
    void afterDrawAnimation(DrawType type, int drawNum, int animNum);
    // Which cards chime as new when their animation turns them over.
    void hearNewCards(DrawType type, const std::vector<bool>& fresh);
    // Runs `step` once `seconds` of game time from now, unless the controller is gone.
    void after(double seconds, std::function<void()> step);
    static double lengthOf(const std::vector<Clip>& clips, int index);
    Sprite spriteOf(int card) const;
    struct Size {
        int width = 0, height = 0;
    };
    // The result nodes' size: the drawn cards' pictures are made at it.
    Size resultSize() const;
    // Hands the drawn cards' pictures to the result nodes and the animation's faces.
    void showCards(DrawType type, int drawNum, std::size_t shown);
    // Shows 0-based `card` on a revealed card's face and tag.
    void reveal(const platform::Handle<platform::ui::Image>& face,
                const platform::Handle<platform::ui::Text>& tag, int card) const;
    void setNodeActive(std::size_t position, bool active);
    void watchPanel();
    // Once the results are closed: the cards' pictures are off screen, and go.
    void letGoOfCards();

    bool isDraw = false;
    bool isResult = false;
    bool isIncludeRare = false;
    bool isIncludeSecret = false;
    bool isBonusChance = false;
    platform::rx::ReactiveProperty<bool> isComplete{false};
    std::vector<int> cardNums;
    ThameWallpapers* thameMenu = nullptr;

    // The results panel's self-closing watch.
    bool watchingPanel_ = false;
    std::vector<bool> nodeWasOff_;
    std::int64_t panelCloseFrame_ = -1;
};

}  // namespace Pallix
