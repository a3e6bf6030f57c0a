// WebRequest's reading of an answer on arbitrary bytes: a server on 127.0.0.1, started here,
// answers each request with the input as it is (status line, header lines, body) and closes
// the connection, so that the bytes go through libcurl and the request's header and body
// callbacks as an answer from the network does. The first byte picks the request: bit 0 a
// POST rather than a GET, bit 1 a body limit of 1 KB rather than the API answer's default.
// Header lines naming a "Location" are renamed before they are sent: a redirect would leave
// the loopback.
//
// Every request ends; one that succeeds has a status below 400, a status line among its
// headers, no body cut and no more than its limit; one that names its Content-Length (and no
// content or transfer coding, and may have a body) got exactly that many bytes; of an error
// status only the head of the body is kept.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/picked_input.h"
#include "fuzz/quiet_log.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/net/network_wait.h"
#include "platform/net/raw_answer_server.h"
#include "platform/net/web_request.h"

namespace {

using platform::net::WebRequest;

// "Location" header lines get another name, whatever their case and leading blanks.
std::string withoutRedirects(std::string bytes) {
    constexpr std::string_view kName = "location";
    for (std::size_t line = 0; line < bytes.size();) {
        std::size_t at = line;
        while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t'))
            ++at;
        if (bytes.size() - at >= kName.size()) {
            bool same = true;
            for (std::size_t i = 0; i < kName.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(bytes[at + i])) == kName[i];
            if (same) bytes[at] = 'X';
        }
        const std::size_t next = bytes.find('\n', line);
        if (next == std::string::npos) break;
        line = next + 1;
    }
    return bytes;
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<std::uint64_t> length(const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// What the request made of the answer, printed with a failed check.
void expect(bool holds, const char* what, const WebRequest& request) {
    if (holds) return;
    std::fprintf(stderr, "status %ld, error \"%s\", kept %llu of %llu bytes, headers:\n",
                 request.responseCode(), request.error().c_str(),
                 static_cast<unsigned long long>(request.downloadedBytes()),
                 static_cast<unsigned long long>(request.receivedBytes()));
    for (const auto& [name, value] : request.responseHeaders())
        std::fprintf(stderr, "  %s: %s\n", name.c_str(), value.c_str());
    fuzz::fail(what);
}

struct World {
    platform::net::testing::RawAnswerServer server;
    platform::RealClock clock;  // libcurl's waits are real ones
    platform::Engine engine{clock};
};
World* g_world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    static World world;
    g_world = &world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::pickedInput(data, size);
    if (!input) return 0;
    const std::uint8_t how = input->pick;
    g_world->server.answer(withoutRedirects(std::string(input->rest)));

    const std::string url = g_world->server.baseUrl() + "/api/Call";
    auto request = (how & 1) ? WebRequest::post(url, {{"param", "x"}}) : WebRequest::get(url);
    if (how & 2) request->setMaxResponseBytes(1024);
    request->setTimeoutSeconds(4);
    const auto operation = request->send();
    platform::net::waitUntilDone(g_world->engine, *operation);

    expect(request->isDone(), "a request that did not end", *request);
    const std::uint64_t kept = request->downloadedBytes();
    expect(kept <= request->maxResponseBytes(), "more body kept than the limit", *request);
    if (request->responseCode() >= 400)
        expect(kept <= WebRequest::ErrorBodyHeadBytes, "more of an error body kept than its head",
               *request);
    if (!request->error().empty()) return 0;

    expect(request->responseCode() > 0 && request->responseCode() < 400,
           "a success with an error status or none", *request);
    const auto status = request->responseHeader(WebRequest::StatusHeader);
    // libcurl takes "HTTP/" in any case.
    expect(status && sameText(status->substr(0, 5), "HTTP/"), "a success without its status line",
           *request);
    expect(!request->bodyCut(), "a success with its body cut", *request);
    expect(kept == request->receivedBytes(), "a success that dropped body bytes", *request);
    // Only a 2xx but 204 has the body its length names (a 1xx, 204 or 304 has none), and only
    // when it names one: lines of other cases or repeated ones may disagree.
    const long code = request->responseCode();
    const auto lengths =
        std::count_if(request->responseHeaders().begin(), request->responseHeaders().end(),
                      [](const auto& header) { return sameText(header.first, "Content-Length"); });
    if (const auto declared = request->responseHeader("Content-Length");
        declared && lengths == 1 && code >= 200 && code < 300 && code != 204)
        if (const auto n = length(*declared); n && !request->responseHeader("Content-Encoding") &&
                                              !request->responseHeader("Transfer-Encoding"))
            expect(kept == *n, "a success whose body is not its Content-Length", *request);
    return 0;
}
