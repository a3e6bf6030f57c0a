#pragma once
// The draw screen's animations, as objects that play their clip when activated:
//   DrawOne, DrawTen   the cards fly in and turn over one by one (faces: the cards drawn)
//   Bonus11, Bonus12   a bonus card revealed under a light burst
//   Secret             the secret card revealed, slower, in gold
// Each is inactive when made; the clips are kept for their lengths.
#include <memory>
#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/engine/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Pallix::Scenes {

struct DrawAnimation {
    platform::GameObject* object = nullptr;
    std::shared_ptr<const platform::anim::AnimationClip> clip;
    platform::ui::Image* face = nullptr;  // the revealed card of an extra animation
    platform::ui::Text* tag = nullptr;    // and its number
};

// No card of a draw shows its face before this many seconds into its animation.
inline constexpr double kCardsTurnFrom = 1.2;

// Starts drawing the animations' art of theme `thame` (card backs, light bursts) on the
// engine's workers, for a theme screen about to be built.
void prepareDrawArt(int thame);
// `cards`: 1 or 10 cards turned over; the backs are theme `thame`'s.
DrawAnimation buildCardsAnimation(platform::GameObject& parent, const std::string& name, int cards,
                                  int thame);
enum class RevealKind { Bonus, DoubleBonus, Secret };
DrawAnimation buildRevealAnimation(platform::GameObject& parent, const std::string& name,
                                   RevealKind kind, int thame);

}  // namespace Pallix::Scenes
