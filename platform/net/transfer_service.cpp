/*
 * Runs web requests on one libcurl multi handle. start() records a request in running_, poll()
 * advances the transfers from the engine's Poll hook and passes the ended ones to their requests,
 * and stop() takes one out early. running_ holds plain pointers, so a running request must be
 * stopped before it is destroyed; WebRequest's destructor does this through abort().
 */
#include "platform/net/transfer_service.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/net/web_request.h"

namespace platform::net::detail {
namespace {

void initCurlOnce() {
    static std::once_flag once;
    // A throw leaves the flag unset, so a later service tries the initialisation again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl initialisation failed");
    });
}

}  // namespace

TransferService::TransferService(Engine& engine) : engine_(engine) {
    initCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
    // Hooked up last: a throw above skips the destructor, which would leave a hook calling into a
    // dead object.
    pollHook_ = engine_.addHook(Phase::Poll, [this] { poll(); });
}

TransferService::~TransferService() {
    engine_.removeHook(pollHook_);
    // The loop walks a moved-out map, so a change to running_ during serviceGone() cannot upset
    // it.
    auto running = std::move(running_);
    for (auto& [easy, request] : running) {
        curl_multi_remove_handle(multi_, easy);
        request->serviceGone();
    }
    curl_multi_cleanup(multi_);
}

void TransferService::start(WebRequest& request, CURL* easy) {
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK)
        throw std::runtime_error("curl_multi_add_handle failed");
    running_[easy] = &request;
}

void TransferService::stop(CURL* easy) {
    if (running_.erase(easy)) curl_multi_remove_handle(multi_, easy);
}

bool TransferService::await(std::chrono::milliseconds max) {
    // curl_multi_poll would sleep for the full time with no transfers.
    if (running_.empty()) return false;
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(max.count()), nullptr);
    return true;
}

void TransferService::poll() {
    if (running_.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    // Collect first: ending a transfer may start or stop others.
    std::vector<std::pair<CURL*, CURLcode>> ended;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued))
        if (msg->msg == CURLMSG_DONE) ended.emplace_back(msg->easy_handle, msg->data.result);
    for (auto [easy, code] : ended) {
        auto it = running_.find(easy);
        // An earlier transferEnded() in this loop may have stopped this one.
        if (it == running_.end()) continue;
        WebRequest* request = it->second;
        running_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        request->transferEnded(static_cast<int>(code));
    }
}

}  // namespace platform::net::detail
