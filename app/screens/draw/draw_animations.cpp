/*
 * Builds the draw and reveal animations as inactive object trees, each with one clip. The clip
 * finds the parts by path, so the names given to the child objects and those in the keys must stay
 * the same. Activating the root plays the clip, whose events name the sounds and the card's place
 * for the DrawSounds beside it. The clips hold nothing of the draw's outcome: the pictures reach
 * the faces from outside, through DrawAnimationCards or the returned face and tag.
 */
#include "app/screens/draw/draw_animations.h"

#include <cstdio>
#include <vector>

#include "app/screens/draw/card_number_tag.h"
#include "app/screens/draw/draw_animation_cards.h"
#include "app/screens/draw/draw_sounds.h"
#include "app/ui/game_sounds.h"
#include "app/ui/layout_kit.h"
#include "platform/anim/animation.h"

namespace Pallix::Scenes {

namespace {

using platform::GameObject;
using platform::Rect;
using platform::Vector3;
using platform::anim::AnimationClip;
using platform::ui::Color;

constexpr Color kGold{236, 196, 92, 255};
// The cards of a ten-card draw, and the one card of a single draw or a reveal.
constexpr float kTenCardWidth = 180, kTenCardHeight = 320;
// Both sizes keep 9:16: 420 * 16 / 9 is 746.7, rounded to 747.
constexpr float kOneCardWidth = 420, kOneCardHeight = 747;
constexpr int kBurstArt = 512;

// A card with the theme's back and a face; the face starts folded (x scale 0).
platform::ui::Image& card(GameObject& parent, const std::string& name, const Rect& rect,
                          int thame) {
    GameObject& c = Kit::node(parent, name, rect);
    GameObject& back = Kit::stretched(c, "Back");
    auto& backImage = back.addComponent<platform::ui::Image>();
    backImage.color = Color::white();
    backImage.sprite =
        Kit::cardBack(thame, static_cast<int>(rect.width), static_cast<int>(rect.height));
    GameObject& front = Kit::stretched(c, "Front");
    auto& face = front.addComponent<platform::ui::Image>();
    face.color = Color::white();
    front.transform().setLocalScale({0, 1, 1});
    return face;
}

// Turns a card over between `at` and `at + 2 * half`, heard as it begins to turn and, when
// the card is new to the player, chiming as its face comes up. `place`: the card's place in
// the draw (-1: the card a reveal shows).
void flip(AnimationClip& clip, const std::string& path, double at, double half, int place) {
    // The two halves meet edge-on, so back and front are never open together: from 1.25 with a
    // half of 0.1, the back is folded at 1.35 and the face full at 1.45.
    clip.scale(path + "/Back", {{at, {1, 1, 1}}, {at + half, {0, 1, 1}}});
    clip.scale(path + "/Front", {{at + half, {0, 1, 1}}, {at + 2 * half, {1, 1, 1}}});
    clip.event(at, GameSounds::CardTurn, place);
    // Sent for old cards too, since the clip does not know the draw; DrawSounds is told later
    // which places are new.
    clip.event(at + 2 * half, GameSounds::NewCard, place);
}

GameObject& backdrop(GameObject& root, Color color) {
    GameObject& b = Kit::stretched(root, "Backdrop");
    b.addComponent<platform::ui::Image>().color = color;
    return b;
}

platform::ui::Image& burst(GameObject& root, const Rect& rect, bool warm) {
    auto& image = Kit::box(root, "Burst", rect, Color::white());
    image.sprite = Kit::lightBurst(kBurstArt, warm);
    image.raycastTarget = false;
    return image;
}

void addAnimation(GameObject& root, const std::shared_ptr<const AnimationClip>& clip) {
    auto& animation = root.addComponent<platform::anim::Animation>();
    animation.addClip(clip);
    animation.playAutomatically = true;
    root.addComponent<DrawSounds>();
}

}  // namespace

// Asks for the same sizes that card() and burst() use later; another size here would prepare art
// that they do not show.
void prepareDrawArt(int thame) {
    Kit::prepareCardBack(thame, static_cast<int>(kTenCardWidth), static_cast<int>(kTenCardHeight));
    Kit::prepareCardBack(thame, static_cast<int>(kOneCardWidth), static_cast<int>(kOneCardHeight));
    Kit::prepareLightBurst(kBurstArt, false);
    Kit::prepareLightBurst(kBurstArt, true);
}

DrawAnimation buildCardsAnimation(GameObject& parent, const std::string& name, int cards,
                                  int thame) {
    GameObject& root = Kit::stretched(parent, name);
    backdrop(root, {10, 8, 24, 255});
    burst(root, {140, 560, 800, 800}, false);
    auto& cardFaces = root.addComponent<DrawAnimationCards>();

    const bool single = cards == 1;
    const float w = single ? kOneCardWidth : kTenCardWidth;
    const float h = single ? kOneCardHeight : kTenCardHeight;
    const double length = single ? 2.2 : 2.6;
    auto clip = std::make_shared<AnimationClip>(name, length);
    clip->alpha("Backdrop", {{0, 0}, {0.3, 0.88f}});
    clip->scale("Burst", {{0.1, {0, 0, 1}}, {0.8, {1.5f, 1.5f, 1}}, {length, {1.2f, 1.2f, 1}}});
    clip->alpha("Burst", {{0, 0}, {0.4, 1}, {length, 0.25f}});
    clip->event(0.3, GameSounds::CardFly);
    for (int i = 0; i < cards; ++i) {
        char cardName[16];
        std::snprintf(cardName, sizeof cardName, "Card_%02d", i + 1);
        // Ten cards lie in two rows of five: i = 7 gives column 2, row 1, so x = 450 and y = 980.
        // The single card is centred on the 1080 by 1920 canvas, as (1080 - 420) / 2 = 330.
        const int column = i % 5, row = i / 5;
        const float x = single ? 330 : 50 + column * 200.f;
        const float y = single ? 586 : 580 + row * 400.f;
        cardFaces.faces.emplace_back(&card(root, cardName, {x, y, w, h}, thame));
        const double t0 = 0.3 + 0.06 * i;
        // An offset from the card's own place, which is why the flight ends at zero. The first of
        // ten cards has its centre at (140, 740) and so starts from (400, 220).
        const Vector3 fromCentre{540 - (x + w / 2), 960 - (y + h / 2), 0};
        clip->position(cardName, {{t0, fromCentre}, {t0 + 0.35, {0, 0, 0}}});
        clip->scale(cardName, {{t0, {0.3f, 0.3f, 1}}, {t0 + 0.35, {1, 1, 1}}});
        // The second zero holds the card hidden until its own start; without it the fade would
        // creep in from time 0.
        clip->alpha(cardName, {{0, 0}, {t0, 0}, {t0 + 0.12, 1}});
        // The first of ten cards starts to turn at 1.25, after the last has landed at 0.84 + 0.35
        // = 1.19; the last face is full at 2.17, within the 2.6 seconds.
        flip(*clip, cardName, kCardsTurnFrom + (single ? 0 : 0.05) + 0.08 * i, 0.1, i);
    }
    addAnimation(root, clip);
    root.setActive(false);
    return {&root, clip, nullptr};
}

DrawAnimation buildRevealAnimation(GameObject& parent, const std::string& name, RevealKind kind,
                                   int thame) {
    const bool secret = kind == RevealKind::Secret;
    GameObject& root = Kit::stretched(parent, name);
    backdrop(root, secret ? Color{34, 10, 48, 255} : Color{8, 14, 40, 255});
    burst(root, {-180, 240, 1440, 1440}, secret);
    const char* caption = kind == RevealKind::Bonus         ? "BONUS!"
                          : kind == RevealKind::DoubleBonus ? "DOUBLE BONUS!"
                                                            : "SECRET";
    Kit::label(root, "Caption", {0, 300, 1080, 180}, caption, secret ? 140 : 120, kGold);
    Kit::label(root, "Sub", {0, 1480, 1080, 100},
               secret ? "シークレットカード出現！" : "ボーナスカード獲得！", 56, Color::white());
    platform::ui::Image& face =
        card(root, "Card", {330, 560, kOneCardWidth, kOneCardHeight}, thame);
    // A child of the face, so the tag folds and opens with it. In a card of 420 by 747 it leaves
    // 16 units at the right and at the bottom.
    platform::ui::Text& tag = buildCardNumberTag(face.gameObject(), {264, 675, 140, 56}, 36);

    const double length = secret ? 3.0 : 2.4;
    // The moment the card starts to turn; burst, subtitle and rising sound are timed from it, so
    // they move along when it changes.
    const double reveal = secret ? 1.6 : 1.1;
    auto clip = std::make_shared<AnimationClip>(name, length);
    // Opaque once in: the twelfth card's reveal lies over the eleventh's, whose title would
    // show through.
    clip->alpha("Backdrop", {{0, 0}, {0.3, 1}});
    clip->scale("Burst", {{0, {0, 0, 1}}, {reveal, {1, 1, 1}}, {reveal + 0.3, {1.4f, 1.4f, 1}}});
    clip->alpha("Burst", {{0, 0}, {0.5, 0.8f}, {reveal + 0.2, 1}, {length, 0.5f}});
    clip->scale("Caption", {{0.2, {0, 0, 1}}, {0.45, {1.3f, 1.3f, 1}}, {0.6, {1, 1, 1}}});
    clip->alpha("Sub", {{0, 0}, {reveal + 0.2, 0}, {reveal + 0.5, 1}});
    clip->scale("Card", {{0.3, {0.2f, 0.2f, 1}}, {0.8, {1, 1, 1}}});
    clip->alpha("Card", {{0, 0}, {0.3, 0}, {0.5, 1}});
    flip(*clip, "Card", reveal, secret ? 0.18 : 0.12, -1);
    // The rise leads up to the reveal: its glide ends as the card turns.
    clip->event(reveal - (secret ? 1.1 : 0.7),
                secret ? GameSounds::SecretCard : GameSounds::RareCard);
    addAnimation(root, clip);
    root.setActive(false);
    return {&root, clip, &face, &tag};
}

}  // namespace Pallix::Scenes
