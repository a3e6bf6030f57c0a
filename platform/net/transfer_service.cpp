/*
 * Moves an engine's libcurl transfers on through one multi handle, without a thread of its own.
 * start() attaches an easy handle and files it in running_; collectEnded() lets libcurl work and
 * notes results there; poll(), hooked into the engine's Poll phase, detaches ended transfers and
 * hands them to their requests. settle() and await() only wait, so results noted meanwhile stay in
 * running_ until the next poll().
 */
#include "platform/net/transfer_service.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/net/web_request.h"

namespace platform::net::detail {
namespace {

// A throw leaves the once_flag unset, so the next service tries the initialisation again.
void initCurlOnce() {
    static std::once_flag once;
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
    pollHook_ = engine_.addHook(Phase::Poll, [this] { poll(); });
}

TransferService::~TransferService() {
    // The hook goes first, so that no frame can poll a service being taken down.
    engine_.removeHook(pollHook_);
    // Walked in a local map, so that nothing a request does on being told can disturb the loop.
    auto left = std::move(running_);
    for (auto& [easy, transfer] : left) {
        curl_multi_remove_handle(multi_, easy);
        transfer.request->serviceGone();
    }
    curl_multi_cleanup(multi_);
}

// The service keeps a plain pointer, so a request must call stop() before it dies; WebRequest does
// so through abort().
void TransferService::start(WebRequest& request, CURL* easy) {
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK)
        throw std::runtime_error("curl_multi_add_handle failed");
    running_[easy] = Running{&request, sent_++, Clock::now(), std::nullopt};
}

void TransferService::stop(CURL* easy) {
    if (running_.erase(easy)) curl_multi_remove_handle(multi_, easy);
}

bool TransferService::await(std::chrono::milliseconds max) {
    if (running_.empty()) return false;
    // True says that transfers were running, not that a connection became ready: the wait may
    // simply have timed out.
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(max.count()), nullptr);
    return true;
}

void TransferService::collectEnded() {
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // libcurl reports each end once, so the result is kept in the entry until poll() takes it.
        auto it = running_.find(msg->easy_handle);
        if (it != running_.end()) it->second.ended = msg->data.result;
    }
}

// With 2 s given, a transfer sent 3 s ago is left out; without an argument it counts.
std::size_t TransferService::notEnded(std::optional<Clock::duration> youngerThan) const {
    const auto now = Clock::now();
    std::size_t count = 0;
    for (const auto& [easy, running] : running_)
        if (!running.ended && (!youngerThan || now - running.sentAt < *youngerThan)) ++count;
    return count;
}

std::size_t TransferService::settle(Clock::duration patience, std::chrono::milliseconds max) {
    const auto until = Clock::now() + max;
    while (true) {
        collectEnded();
        const auto now = Clock::now();
        if (notEnded(patience) == 0 || now >= until) return notEnded();
        // Slices of at most 50 ms let patience run out on a silent network; the lower bound of 1
        // ms avoids a busy loop.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            std::min<Clock::duration>(until - now, std::chrono::milliseconds(50)));
        curl_multi_poll(multi_, nullptr, 0,
                        static_cast<int>(std::max<std::int64_t>(1, wait.count())), nullptr);
    }
}

void TransferService::poll() {
    if (running_.empty()) return;
    collectEnded();
    // Collect first: ending a transfer may start or stop others. Those that ended together go
    // in the order they were sent, however the network ordered them.
    std::vector<std::pair<std::uint64_t, CURL*>> ended;
    for (const auto& [easy, running] : running_)
        if (running.ended) ended.emplace_back(running.sequence, easy);
    std::sort(ended.begin(), ended.end());
    for (const auto& [sequence, easy] : ended) {
        // Looked up afresh, since an earlier handover may have stopped this one. The check of
        // ended also passes over a new transfer whose handle took the same address.
        auto it = running_.find(easy);
        if (it == running_.end() || !it->second.ended) continue;  // stopped meanwhile
        WebRequest* request = it->second.request;
        const CURLcode code = *it->second.ended;
        // Detached before the handover, because the request may free its handle once told.
        running_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        request->transferEnded(static_cast<int>(code));
    }
}

}  // namespace platform::net::detail
