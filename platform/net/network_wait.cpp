#include "platform/net/network_wait.h"

#include "platform/net/transfer_service.h"

namespace platform::net {

bool waitForNetwork(Engine& engine, std::chrono::milliseconds max) {
    return engine.service<detail::TransferService>().await(max);
}

}  // namespace platform::net
