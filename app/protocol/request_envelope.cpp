#include "app/protocol/request_envelope.h"

#include "app/core/game_config.h"
#include "app/state/gv.h"
#include "toolkit/extensions/system_info_extensions.h"

namespace Pallix {

RequestEnvelope RequestEnvelope::Current() {
    RequestEnvelope envelope;
    envelope.serverUrl = GameConfig::Game_Server_Url;
    envelope.appVersion = GameConfig::Version();
    envelope.sessionId = gv::SessionId();
    envelope.systemInfo = Corvane::Runtime::Extensions::SystemInfoExtensions::ToHashtable();
    return envelope;
}

}  // namespace Pallix
