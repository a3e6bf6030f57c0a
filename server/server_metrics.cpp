/*
 * Counts events in atomic counters and turns them into metrics text on request. The counting
 * methods each pick a slot and add to it without a lock, while render loads the counters one by
 * one, so a reading taken during traffic can mix moments. Memory and descriptor figures are not
 * kept between calls: render reads them from /proc as it writes.
 */
#include "server/server_metrics.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace pallix::server {

namespace {

// Enough because each counter stands alone: no reader relies on one counter's value to know that
// another has been updated.
constexpr auto kRelaxed = std::memory_order_relaxed;

// Maps a code to its column in calls_: 15 stays 15, while 16 and -1 both give 16, the last column,
// which render labels "other". That 16 must stay kCodes - 1.
int codeSlot(Corvane::ErrorCode code) {
    const int value = static_cast<int>(code);
    return value >= 0 && value < 16 ? value : 16;
}

struct Memory {
    std::uint64_t resident = 0, virtualSize = 0;
};

// Gives zeros when the file cannot be read, since both values start at 0.
Memory processMemory() {
    // Pages: total program size, then resident set.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    // The file gives the total first, the struct holds resident first, hence the swap. With
    // 4096-byte pages, 2500 resident pages become 10240000 bytes.
    return {resident * page, size * page};
}

std::size_t openFiles() {
    std::error_code error;
    std::size_t count = 0;
    // The error_code overloads keep a failure from throwing; the count reached so far is returned,
    // 0 if the directory cannot be opened.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

// Must be written once per metric name, before that metric's samples.
void family(std::ostringstream& out, const char* name, const char* type, const char* help) {
    out << "# HELP " << name << ' ' << help << "\n# TYPE " << name << ' ' << type << '\n';
}

}  // namespace

void ServerMetrics::countCall(Endpoint endpoint, Corvane::ErrorCode code) {
    calls_[static_cast<std::size_t>(endpoint)][static_cast<std::size_t>(codeSlot(code))].fetch_add(
        1, kRelaxed);
}

void ServerMetrics::observeDraw(std::chrono::nanoseconds took) {
    const double seconds = std::chrono::duration<double>(took).count();
    std::size_t bucket = 0;
    // Bounds are inclusive: 3 ms passes 0.001 and 0.002 and stops at 0.005, slot 2. A 7 s draw
    // passes all twelve and lands in slot 12, the +Inf one.
    while (bucket < kDrawBuckets.size() && seconds > kDrawBuckets[bucket])
        ++bucket;
    drawBuckets_[bucket].fetch_add(1, kRelaxed);
    drawNanoseconds_.fetch_add(static_cast<std::uint64_t>(took.count()), kRelaxed);
}

void ServerMetrics::countStoreError() {
    storeErrors_.fetch_add(1, kRelaxed);
}

// Codes outside 0 to 15 share one slot, so asking for any of them returns their joint total.
std::uint64_t ServerMetrics::calls(Endpoint endpoint, Corvane::ErrorCode code) const {
    return calls_[static_cast<std::size_t>(endpoint)][static_cast<std::size_t>(codeSlot(code))]
        .load(kRelaxed);
}

std::string ServerMetrics::render() const {
    std::ostringstream out;
    family(out, "pallix_calls_total", "counter",
           "Game API calls answered, by endpoint and result code (code=\"other\": outside 0-15).");
    for (int e = 0; e < kEndpointCount; ++e) {
        for (int c = 0; c < kCodes; ++c) {
            const auto n =
                calls_[static_cast<std::size_t>(e)][static_cast<std::size_t>(c)].load(kRelaxed);
            // Success is always shown, so that a rate has a series from the start.
            if (n == 0 && c != 0) continue;
            out << "pallix_calls_total{endpoint=\"" << endpointName(static_cast<Endpoint>(e))
                << "\",code=\"" << (c == 16 ? std::string("other") : std::to_string(c)) << "\"} "
                << n << '\n';
        }
    }
    family(out, "pallix_draw_duration_seconds", "histogram",
           "Time from a Draw call's arrival to its answer being ready, whatever its code.");
    // Slots hold separate counts, but the format wants each bucket to include the smaller ones:
    // slots 4, 1, 2 are written as 4, 5, 7.
    std::uint64_t cumulative = 0;
    for (std::size_t b = 0; b <= kDrawBuckets.size(); ++b) {
        cumulative += drawBuckets_[b].load(kRelaxed);
        out << "pallix_draw_duration_seconds_bucket{le=\"";
        if (b < kDrawBuckets.size()) {
            out << kDrawBuckets[b];
        } else {
            out << "+Inf";
        }
        out << "\"} " << cumulative << '\n';
    }
    // The count reuses the running total, so it equals the +Inf bucket even if draws are recorded
    // meanwhile; the sum is loaded separately and may already include such a draw.
    out << "pallix_draw_duration_seconds_sum "
        << static_cast<double>(drawNanoseconds_.load(kRelaxed)) / 1e9 << '\n'
        << "pallix_draw_duration_seconds_count " << cumulative << '\n';
    family(out, "pallix_open_connections", "gauge",
           "API connections open now (TLS handshake, request or kept alive).");
    out << "pallix_open_connections " << openConnections_.load(kRelaxed) << '\n';
    family(out, "pallix_store_errors_total", "counter",
           "Calls answered 2 and readiness checks failed because the store failed.");
    out << "pallix_store_errors_total " << storeErrors_.load(kRelaxed) << '\n';
    family(out, "pallix_draining", "gauge",
           "1 once a stop signal came: the health endpoint answers 503 until the process ends.");
    out << "pallix_draining " << (draining_.load(kRelaxed) ? 1 : 0) << '\n';
    // Read once, so that both memory figures come from the same reading.
    const Memory memory = processMemory();
    family(out, "process_resident_memory_bytes", "gauge", "Resident memory of the process.");
    out << "process_resident_memory_bytes " << memory.resident << '\n';
    family(out, "process_virtual_memory_bytes", "gauge", "Virtual memory of the process.");
    out << "process_virtual_memory_bytes " << memory.virtualSize << '\n';
    family(out, "process_open_fds", "gauge", "File descriptors the process holds open.");
    out << "process_open_fds " << openFiles() << '\n';
    return out.str();
}

}  // namespace pallix::server
