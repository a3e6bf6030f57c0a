/*
 * Runs a card draw from the tap on a button to the closing of the result panel. ReceiveResult asks
 * the server, onAnswer stores the checked answer and DrawCard starts the flight; timers then lead
 * through showCards, afterDrawAnimation and the reveals to EndAnimation, which counts the cards.
 * These steps share cardNums and the bonus and secret flags, while isDraw stays set from the
 * request to its end or failure. After that, update passes a touch to the result nodes and watches
 * them until the panel can close.
 */
#include "app/screens/draw/draw_controller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "app/content/bundle_names.h"
#include "app/core/game_environment.h"
#include "app/protocol/error_handler.h"
#include "app/protocol/web_api.h"
#include "app/screens/draw/card_number_tag.h"
#include "app/screens/draw/draw_animation_cards.h"
#include "app/screens/draw/draw_animations.h"
#include "app/screens/draw/draw_sounds.h"
#include "app/screens/draw/mini_wallpaper_node.h"
#include "app/services/service_calls.h"
#include "app/state/gv.h"
#include "app/ui/common_ui.h"
#include "app/ui/game_sounds.h"
#include "app/ui/message_box.h"
#include "app/ui/movie_player.h"
#include "app/ui/now_loading.h"
#include "app/ui/wallpaper.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/rx/frame_streams.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/corvane_exception.h"

namespace Pallix {

namespace {

constexpr std::size_t kBonus11 = 10;  // positions of the bonus cards
constexpr std::size_t kBonus12 = 11;

void setActive(const platform::Handle<platform::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->setActive(active);
}

}  // namespace

// True when the card at this place has not come earlier in the draw: in {4, 7, 4} places 0 and 1
// give true, place 2 false. A place outside the list gives true.
bool DrawController::CheckDuplicate(const std::vector<int>& cardNums, int currentCnt) {
    if (currentCnt < 0 || static_cast<std::size_t>(currentCnt) >= cardNums.size()) return true;
    const auto end = cardNums.begin() + currentCnt;
    return std::find(cardNums.begin(), end, cardNums[static_cast<std::size_t>(currentCnt)]) == end;
}

// Picks the reveal as an index into animObjects and animClips; -1 means none. 12 cards give 1,
// whose step plays both bonus reveals.
int DrawController::AnimNum(int n, bool includeSecret) {
    if (n == 12) return 1;
    if (n == 11) return 0;
    if (n == 10 && includeSecret) return 2;
    return -1;
}

void DrawController::start() {
    thameMenu = gameObject().getComponent<ThameWallpapers>();
    platform::rx::observeEveryValueChanged([] {
        return ServiceCalls::isDrawPlacementAvailable();
    }).subscribe([this](bool available) {
          drawFreeTen->interactable = available;
      }).addTo(*this);
    drawFreeTen->onClick()
        .subscribe([this](const platform::rx::Unit&) { offerVideo(FreeDrawOffer); })
        .addTo(*this);
    drawTen->onClick()
        .subscribe([this](const platform::rx::Unit&) { ReceiveResult(DrawType::Ten); })
        .addTo(*this);
    isComplete.where([](bool complete) { return complete; })
        .subscribe([this](bool) {
            if (auto* movie = completeMovie.get()) {
                GameSounds::play(GameSounds::Complete);
                movie->Play();
            }
        })
        .addTo(*this);
}

void DrawController::update() {
    // isResult is set by EndAnimation, so a touch during the flight or a reveal does nothing here.
    // The first touch after it goes to every node still on, and clearing the flag makes it count
    // once per draw.
    if (isResult &&
        (platform::Input::touchCount() > 0 || platform::Input::getButtonDown("Fire1"))) {
        for (auto& node : miniWallpaperNodes)
            if (node && node->gameObject().activeSelf()) node->onClick();
        isResult = false;
    }
    watchPanel();
}

// Closes the panel once each shown node has been seen off, then drops the pictures. DrawCard arms
// the watch; panelCloseFrame_ is -1 until the closing is due.
void DrawController::watchPanel() {
    if (!watchingPanel_) return;
    const std::int64_t frame = engine().frameTime().frameCount;
    if (panelCloseFrame_ >= 0) {
        // Waits for a later frame than the one in which the last node was seen off: noted in frame
        // 100, the panel closes in frame 101 at the earliest.
        if (frame <= panelCloseFrame_) return;
        setActive(miniWallpaperPanel, false);
        letGoOfCards();
        watchingPanel_ = false;
        panelCloseFrame_ = -1;
        return;
    }
    bool allOff = true;
    for (std::size_t i = 0; i < nodeWasOff_.size(); ++i) {
        // Kept once set: a node turned on again later, as the bonus nodes are, still counts as
        // off.
        if (!nodeWasOff_[i] && !miniWallpaperNodes[i]->gameObject().activeSelf())
            nodeWasOff_[i] = true;
        allOff = allOff && nodeWasOff_[i];
    }
    if (allOff) panelCloseFrame_ = frame;
}

void DrawController::ReceiveResult(DrawType type) {
    if (thameMenu && thameMenu->IsShow()) return;
    isDraw = true;
    NowLoading::Instance->show();
    // Shared with the callbacks, which can run after this call has returned; it tells a completion
    // that follows an answer from one that brought nothing.
    auto answered = std::make_shared<bool>(false);
    try {
        const std::string thame = BundleNames::ThameName(gv::Instance->CurrentThameNum());
        WebAPI::Draw(thame, type)
            .subscribe(
                [this, type, answered](const DrawResponse& response) {
                    *answered = true;
                    DrawAnswer answer;
                    // A malformed answer goes the same way as a failed request, and no card is
                    // shown.
                    try {
                        answer = DrawAnswer::read(response, gv::Instance->CardCnt());
                    } catch (...) {
                        onDrawError(std::current_exception());
                        return;
                    }
                    onAnswer(type, answer);
                },
                [this, answered](std::exception_ptr error) {
                    *answered = true;
                    onDrawError(error);
                },
                [this, answered] {
                    // A notice of the pipeline took over and leaves the screen.
                    if (!*answered) isDraw = false;
                })
            .addTo(*this);
    } catch (...) {
        onDrawError(std::current_exception());
    }
}

// Stores the answer before calling DrawCard, since the timed steps read the flags and cardNums
// from the members after this call has returned.
void DrawController::onAnswer(DrawType type, const DrawAnswer& answer) {
    NowLoading::Instance->hide();
    gv& state = *gv::Instance;
    state.ServerTime(answer.serverTime);
    state.SetCoinInfoFromServer(answer.coinLastUpdateDate, answer.coin, answer.maxCoin);
    isIncludeRare = answer.isIncludeRare;
    isIncludeSecret = answer.isIncludeSecret;
    isBonusChance = answer.isBonusChance;
    isComplete.setValue(answer.isComplete);
    cardNums = answer.cardNums;
    DrawCard(type);
}

// Ends the draw first, so the screen is free whichever message follows, then rethrows the error to
// sort it by type. The first handler that matches wins, so the order of the catches counts.
void DrawController::onDrawError(const std::exception_ptr& error) {
    NowLoading::Instance->hide();
    isDraw = false;
    try {
        std::rethrow_exception(error);
    } catch (const Corvane::NotEnoughCoinException&) {
        // Short of coins, the player is offered the video while one is available, and otherwise
        // only told.
        if (ServiceCalls::isDrawPlacementAvailable())
            offerVideo(NotEnoughCoinOffer);
        else
            MessageBox::Instance->show("", NotEnoughCoin, nullptr, false);
    } catch (const Corvane::CorvaneException& e) {
        ErrorHandler::Instance->handle(e.Code(), nullptr);
    } catch (const MalformedDrawAnswer& e) {
        // The server has booked a draw this screen cannot show: sign in again on the main
        // menu, so that the collection and the coins come from the server.
        platform::Log::error(std::string("[DrawController::ReceiveResult] ") + e.what());
        gv::Instance->IsLogin(false);
        MessageBox::Instance->show(
            "ERROR", "エラーが発生しました",
            [](MessageBox::Selected) { GameEnvironment::Instance().reset(); }, false);
    } catch (...) {
        platform::Log::error("[DrawController::ReceiveResult] " +
                             platform::rx::describeError(error));
        MessageBox::Instance->show(
            "ERROR", "エラーが発生しました",
            [](MessageBox::Selected) { GameEnvironment::Instance().reset(); }, false);
    }
}

void DrawController::offerVideo(const char* message) {
    MessageBox::Instance->show(
        "", message,
        [this](MessageBox::Selected selected) {
            if (selected == MessageBox::Selected::Yes) watchVideo();
        },
        true);
}

// Plays the video and starts the free draw only when it yields a value. Each way out, by value,
// error or completion, brings the music back, since a missed one would leave it ducked.
void DrawController::watchVideo() {
    auto watched = std::make_shared<bool>(false);
    GameSounds::duckMusic(true);  // the video has a sound of its own
    // With take(1) one video starts one draw, even if the stream yields more.
    ServiceCalls::showDrawPlacement()
        .take(1)
        .subscribe(
            [this, watched](const platform::rx::Unit&) {
                *watched = true;
                GameSounds::duckMusic(false);
                GameSounds::play(GameSounds::Reward);
                ReceiveResult(DrawType::FreeTen);
            },
            [](std::exception_ptr error) {
                GameSounds::duckMusic(false);
                platform::Log::info("[DrawController] video: " +
                                    platform::rx::describeError(error));
                MessageBox::Instance->show(VideoFailedCaption, VideoFailed, nullptr, false);
            },
            [] { GameSounds::duckMusic(false); })
        .addTo(*this);
}

DrawController::Sprite DrawController::spriteOf(int card) const {
    return thameMenu ? thameMenu->GetWallpaperSprite(card) : nullptr;
}

// The size of the first node, taken to hold for the others. DrawCard prepares and showCards
// fetches the pictures with it, so both must get the same value.
DrawController::Size DrawController::resultSize() const {
    const auto* node = miniWallpaperNodes.empty() ? nullptr : miniWallpaperNodes.front().get();
    const auto* rect =
        node ? node->gameObject().getComponent<platform::ui::RectTransform>() : nullptr;
    if (!rect) return {0, 0};  // as they are
    return {static_cast<int>(std::lround(rect->sizeDelta.x)),
            static_cast<int>(std::lround(rect->sizeDelta.y))};
}

// Clears the nodes, the flying cards and the reveals, so that this screen no longer keeps the
// pictures in memory once the panel is closed.
void DrawController::letGoOfCards() {
    for (auto& node : miniWallpaperNodes)
        if (auto* image = node ? node->Background.get() : nullptr) image->sprite = nullptr;
    for (auto& object : drawObjects)
        if (auto* cards = object ? object->getComponent<DrawAnimationCards>() : nullptr)
            cards->setCards({});
    for (auto* face : {cardImg11.get(), cardImg12.get(), secretImg.get()})
        if (face) face->sprite = nullptr;
}

// Takes the 0-based card number; the tag shows it 1-based, so 15 reads "No.16".
void DrawController::reveal(const platform::Handle<platform::ui::Image>& face,
                            const platform::Handle<platform::ui::Text>& tag, int card) const {
    if (auto* image = face.get()) image->sprite = spriteOf(card);
    if (auto* text = tag.get()) text->text = CardNumberTag(card + 1);
}

void DrawController::setNodeActive(std::size_t position, bool active) {
    if (position < miniWallpaperNodes.size() && miniWallpaperNodes[position])
        miniWallpaperNodes[position]->gameObject().setActive(active);
}

// 0 for a missing clip or an index such as -1, so a chain of steps goes on even without its
// animation.
double DrawController::lengthOf(const std::vector<Clip>& clips, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= clips.size() || !clips[index]) return 0;
    return clips[static_cast<std::size_t>(index)]->length();
}

// Bound to this controller, so a pending step is dropped when the controller goes.
void DrawController::after(double seconds, std::function<void()> step) {
    platform::rx::timer(seconds)
        .subscribe([step = std::move(step)](std::int64_t) { step(); })
        .addTo(*this);
}

void DrawController::DrawCard(DrawType type) {
    if (auto* view = wallpaper.get()) view->gameObject().setActive(true);
    // drawObjects and drawClips hold the single draw at 0 and the ten-card draw, bought or free,
    // at 1.
    const int drawNum = type == DrawType::One ? 0 : 1;
    const int n = static_cast<int>(cardNums.size());
    const int animNum = AnimNum(n);

    gv& state = *gv::Instance;
    std::vector<bool> fresh;
    const std::size_t shown = std::min(cardNums.size(), miniWallpaperNodes.size());
    for (std::size_t i = 0; i < shown; ++i) {
        // New means not owned before this draw and first of its kind in it. EndAnimation adds the
        // cards to the counts only at the end, so GetCardCnt still gives the old number here. With
        // card 4 unowned, {4, 7, 4} marks place 0 but not place 2.
        const int card = cardNums[i];
        const bool isNew =
            state.GetCardCnt(card) == 0 && CheckDuplicate(cardNums, static_cast<int>(i));
        fresh.push_back(isNew);
        miniWallpaperNodes[i]->show(nullptr, std::to_string(card + 1), isNew);
    }
    hearNewCards(type, fresh);
    watchingPanel_ = true;
    panelCloseFrame_ = -1;
    nodeWasOff_.assign(shown, false);

    platform::GameObject* drawObject = static_cast<std::size_t>(drawNum) < drawObjects.size()
                                           ? drawObjects[drawNum].get()
                                           : nullptr;
    if (drawObject) drawObject->setActive(true);
    double length = lengthOf(drawClips, drawNum);
    if (type == DrawType::One && isIncludeSecret) {
        if (drawObject) drawObject->setActive(false);
        length = 0;
    }
    // The cards' pictures are decoded on the workers while the cards fly in, and handed to
    // the faces and the result nodes before the first face turns up (at once when there is no
    // flight to wait through).
    const Size size = resultSize();
    if (thameMenu && shown > 0)
        thameMenu->PrepareWallpaperSprites(
            std::vector<int>(cardNums.begin(), cardNums.begin() + static_cast<long>(shown)),
            size.width, size.height);
    const auto handOver = [this, type, drawNum, shown] { showCards(type, drawNum, shown); };
    // A flight of 2.6 seconds hands over at 1.2; a missing clip has length 0 and hands over now.
    if (length > Scenes::kCardsTurnFrom)
        after(Scenes::kCardsTurnFrom, handOver);
    else
        handOver();
    after(length, [this, type, drawNum, animNum] { afterDrawAnimation(type, drawNum, animNum); });
}

void DrawController::showCards(DrawType type, int drawNum, std::size_t shown) {
    // Each card at the size of its result node (a card drawn twice scaled once); the one card
    // of a single draw turns over larger, at full size.
    const Size size = resultSize();
    // One entry per card number: in {4, 7, 4} the second 4 finds its picture filled in and does
    // not ask for it again.
    std::map<int, Sprite> small;
    std::vector<Sprite> faces;
    for (std::size_t i = 0; i < shown && i < cardNums.size(); ++i) {
        const int card = cardNums[i];
        Sprite& picture = small[card];
        if (!picture && thameMenu)
            picture = thameMenu->GetWallpaperSprite(card, size.width, size.height);
        faces.push_back(type == DrawType::One ? spriteOf(card) : picture);
        if (auto* image = miniWallpaperNodes[i] ? miniWallpaperNodes[i]->Background.get() : nullptr)
            image->sprite = picture;
    }
    if (static_cast<std::size_t>(drawNum) < drawObjects.size())
        if (auto* object = drawObjects[static_cast<std::size_t>(drawNum)].get())
            if (auto* cards = object->getComponent<DrawAnimationCards>()) cards->setCards(faces);
}

void DrawController::hearNewCards(DrawType type, const std::vector<bool>& fresh) {
    // A place beyond the shown cards counts as not new, such as places 10 and 11 of a ten-card
    // draw.
    const auto isNew = [&](std::size_t place) { return place < fresh.size() && fresh[place]; };
    for (const auto& object : drawObjects)
        if (auto* sounds = object ? object->getComponent<DrawSounds>() : nullptr)
            sounds->newCards = fresh;
    // The reveals: the 11th, the 12th and the secret card (the tenth, or the only one).
    const std::size_t revealed[] = {kBonus11, kBonus12, type == DrawType::One ? 0u : 9u};
    // The bound of 3 is the size of revealed, whose order animObjects must share.
    for (std::size_t i = 0; i < animObjects.size() && i < 3; ++i)
        if (auto* sounds = animObjects[i] ? animObjects[i]->getComponent<DrawSounds>() : nullptr)
            sounds->revealedIsNew = isNew(revealed[i]);
}

// Runs when the flight's time is over. It fills a reveal's picture and tag before that reveal is
// turned on, then plays the chain that animNum names; each chain ends in EndAnimation.
void DrawController::afterDrawAnimation(DrawType type, int drawNum, int animNum) {
    const auto drawObject = static_cast<std::size_t>(drawNum) < drawObjects.size()
                                ? drawObjects[drawNum]
                                : platform::Handle<platform::GameObject>();
    const auto anim = [this](std::size_t i) {
        return i < animObjects.size() ? animObjects[i] : platform::Handle<platform::GameObject>();
    };
    // The panel opens before the bonus reveals, with the nodes of the bonus cards off until their
    // cards have been shown. DrawAnswer::check allows the flag only with 11 or 12 cards, so index
    // 10 exists.
    if (isBonusChance) {
        setActive(drawObject, false);
        setActive(miniWallpaperPanel, true);
        setNodeActive(kBonus11, false);
        setNodeActive(kBonus12, false);
        reveal(cardImg11, cardTag11, cardNums[kBonus11]);
        if (animNum == 1) reveal(cardImg12, cardTag12, cardNums[kBonus12]);
    }
    if (isIncludeSecret) reveal(secretImg, secretTag, cardNums[type == DrawType::One ? 0 : 9]);

    switch (animNum) {
        case 0:
            // The guard covers the pause only; it comes off just as the reveal begins.
            CommonUI::Instance->enableClickGuard(0);
            after(BonusPauseSeconds, [this, drawNum, anim] {
                CommonUI::Instance->disableClickGuard();
                setActive(anim(0), true);
                after(lengthOf(animClips, 0), [this, drawNum, anim] {
                    setActive(anim(0), false);
                    setNodeActive(kBonus11, true);
                    EndAnimation(drawNum);
                });
            });
            break;
        case 1:
            // The steps are nested so that each starts when the one before has run its length:
            // with clips of 2.4 seconds, the second reveal begins 2.4 seconds after the pause and
            // the results follow at 4.8.
            CommonUI::Instance->enableClickGuard(0);
            after(BonusPauseSeconds, [this, drawNum, anim] {
                CommonUI::Instance->disableClickGuard();
                setActive(anim(0), true);
                after(lengthOf(animClips, 0), [this, drawNum, anim] {
                    // Shakes only the children already on; the twelfth card's reveal is turned on
                    // after the loop.
                    if (auto* layer = shakeLayer.get())
                        for (platform::GameObject* child : layer->children())
                            if (child->activeSelf())
                                platform::tween::shakePosition(*child, platform::tween::Args()
                                                                           .set("x", 5.0)
                                                                           .set("y", 5.0)
                                                                           .set("time", 3.0)
                                                                           .set("delay", 1.0));
                    setActive(anim(1), true);
                    after(lengthOf(animClips, 1), [this, drawNum, anim] {
                        setActive(anim(0), false);
                        setActive(anim(1), false);
                        setNodeActive(kBonus11, true);
                        setNodeActive(kBonus12, true);
                        EndAnimation(drawNum);
                    });
                });
            });
            break;
        case 2:
            // The draw's own object stays on during this reveal and gives way to the panel only
            // when it ends.
            setActive(anim(2), true);
            after(lengthOf(animClips, 2), [this, drawNum, drawObject, anim] {
                setActive(anim(2), false);
                setActive(drawObject, false);
                setActive(miniWallpaperPanel, true);
                EndAnimation(drawNum);
            });
            break;
        default:
            setActive(drawObject, false);
            setActive(miniWallpaperPanel, true);
            EndAnimation(drawNum);
            break;
    }
}

// The common end of each chain: isResult lets update take the next touch, and only now are the
// cards counted.
void DrawController::EndAnimation(int) {
    if (auto* view = wallpaper.get()) view->gameObject().setActive(false);
    isDraw = false;
    isResult = true;
    gv& state = *gv::Instance;
    // Counts each copy: {4, 7, 4} adds 2 to card 4.
    for (int card : cardNums)
        state.AddCardCnt(card, 1);
    // Grows by cards, not by draws: 11 for a draw with one bonus card.
    state.AddCurrentThameDrawCount(static_cast<int>(cardNums.size()));
}

}  // namespace Pallix
