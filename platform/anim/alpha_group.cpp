/*
 * Multiplies group alphas from an object up to its root, so groups of 0.5 and 0.5 give 0.25.
 */
#include "platform/anim/alpha_group.h"

namespace platform::anim {

float AlphaGroup::effectiveAlpha(const GameObject& object) {
    float alpha = 1;
    for (const GameObject* at = &object; at; at = at->parent())
        for (const AlphaGroup* group : at->getComponents<AlphaGroup>())
            alpha *= group->alpha;
    return alpha;
}

}  // namespace platform::anim
