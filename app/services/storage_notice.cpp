/*
 * Checks the preference store on each update while it reports full storage, retrying the write at
 * intervals and showing one notice. The retry timer and the notice are independent: retries go on
 * after the player has been told.
 */
#include "app/services/storage_notice.h"

#include "app/ui/message_box.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/prefs/preference_store.h"

namespace Pallix {

void StorageNotice::update() {
    platform::prefs::PreferenceStore& store = platform::prefs::PreferenceStore::shared();
    if (!store.storageFull()) return;
    const double now = platform::Time::timeAsDouble();
    if (nextRetry_ < 0) {
        nextRetry_ = now + RetrySeconds;
    } else if (now >= nextRetry_) {
        // Moved on before the write, so that one that throws also waits its 30 s: full at 10 s,
        // tries at 40 s, 70 s and so on.
        nextRetry_ = now + RetrySeconds;
        try {
            if (store.retryWrite()) return;
        } catch (const std::exception& e) {
            platform::Log::warning(std::string("[StorageNotice] ") + e.what());
        }
    }
    MessageBox* box = MessageBox::Instance.get();
    if (told_ || !box || box->gameObject().activeSelf()) return;
    told_ = true;
    box->show(Caption, Message, nullptr, false);
}

}  // namespace Pallix
