/*
 * Resets the loading overlay when the screen starts; the back button raises it again before the
 * environment's reset leaves the screen.
 */
#include "app/screens/settings/settings_ui.h"

#include "app/core/game_environment.h"
#include "app/ui/now_loading.h"

namespace Pallix {

void SettingsUI::start() {
    NowLoading::Instance->reset();
    back->onClick()
        .subscribe([](const platform::rx::Unit&) {
            NowLoading::Instance->show();
            GameEnvironment::Instance().reset();
        })
        .addTo(*this);
}

}  // namespace Pallix
