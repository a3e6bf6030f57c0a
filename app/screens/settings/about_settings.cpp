/*
 * Fills the About rows once, when the screen starts, and wires their buttons: one opens the
 * privacy policy page, two show and hide the licence panel.
 */
#include "app/screens/settings/about_settings.h"

#include <fmt/format.h>

#include "app/core/game_config.h"
#include "app/screens/settings/settings_texts.h"
#include "app/screens/settings/shipped_libraries.h"
#include "platform/engine/application.h"

namespace Pallix {

std::string AboutSettings::licenceLines() {
    std::string lines;
    for (const ShippedLibrary& library : ShippedLibraries()) {
        // The break goes in front of each library but the first, so the text does not end in an
        // empty line.
        if (!lines.empty()) lines += '\n';
        lines += library.name + " " + library.version + " — " + library.licence;
    }
    return lines;
}

void AboutSettings::start() {
    Version->text =
        fmt::format(fmt::runtime(SettingsTexts::Version), GameConfig::Version().toString());
    PrivacyPolicy->onClick()
        .subscribe([](const platform::rx::Unit&) {
            platform::Application::openURL(GameConfig::Privacy_Policy_Url);
        })
        .addTo(*this);
    LicenceList->text = licenceLines();
    // The layout builds the panel without hiding it, and it covers the whole screen.
    LicencePanel->setActive(false);
    Licences->onClick()
        .subscribe([this](const platform::rx::Unit&) { LicencePanel->setActive(true); })
        .addTo(*this);
    CloseLicences->onClick()
        .subscribe([this](const platform::rx::Unit&) { LicencePanel->setActive(false); })
        .addTo(*this);
}

}  // namespace Pallix
