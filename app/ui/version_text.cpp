/*
 * Prefixes the configured version with "ver." once, when the component starts.
 */
#include "app/ui/version_text.h"

#include "app/core/game_config.h"

namespace Pallix {

void VersionText::start() {
    Text("ver." + GameConfig::Version().toString());
}

}  // namespace Pallix
