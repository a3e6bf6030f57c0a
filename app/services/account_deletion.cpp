#include "app/services/account_deletion.h"

#include "app/content/asset_bundle_loader.h"
#include "app/protocol/web_api.h"
#include "app/state/gv.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/media/sound_player.h"
#include "toolkit/preferences.h"

namespace Pallix::AccountDeletion {

platform::rx::Observable<platform::rx::Unit> deleteAccount() {
    return WebAPI::DeleteAccount().select([](const DeleteAccountResponse&) {
        forgetThisPlayer();
        return platform::rx::Unit{};
    });
}

void forgetThisPlayer() {
    Corvane::Runtime::Preferences::DeleteAll();
    // The mixer holds the settings it read; the new player hears the defaults.
    platform::Engine::current().service<platform::media::SoundPlayer>().reloadSettings();
    // A cache that stays is only downloaded content, the same for every player: logged, not
    // a failure of the erasure.
    if (!AssetBundleLoader::CleanCache())
        platform::Log::warning("[AccountDeletion] the bundle cache could not be emptied whole");
    if (gv* state = gv::Instance.get()) state->IsLogin(false);
    platform::Log::info("[AccountDeletion] this install starts as a new player");
}

}  // namespace Pallix::AccountDeletion
