// A theme bundle (30 wallpapers, 30 buttons, a background) loaded through the cached download path,
// against the plain reads beneath it: from a warm cache against std::ifstream of the cached file,
// and cold over loopback HTTPS against a bare libcurl transfer on one kept-alive connection from
// the same server, alone and followed by the file write the cache makes (ours makes that
// write on the cache's background writer).

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include "bench/ratio_report.h"
#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/testing/temp_dir.h"
#include "platform/json/reader.h"
#include "platform/net/bundle_cache.h"
#include "platform/net/download_handler.h"
#include "platform/net/hash128.h"
#include "platform/net/test_server.h"
#include "platform/net/web_request.h"

namespace {

using platform::net::BundleCache;
using platform::net::DownloadHandlerAssetBundle;
using platform::net::WebRequest;
namespace testing = platform::net::testing;

// The theme bundle of Thame_01 that pallix-content built for this benchmark (its 30 wallpapers,
// 30 buttons and background), found through the catalogue beside it.
struct ThemeBundle {
    std::string storage;
    std::vector<std::uint8_t> bytes;
    platform::net::Hash128 hash;
    std::uint32_t crc = 0;
};

ThemeBundle loadThemeBundle() {
    const std::filesystem::path dir = PALLIX_BENCH_CONTENT;
    std::ifstream catalogueFile(dir / "catalogue.json");
    const std::string text((std::istreambuf_iterator<char>(catalogueFile)), {});
    const platform::json::Value catalogue = platform::json::parse(text);
    for (const platform::json::Value& entry : catalogue.asObject().find("AssetBundle")->asArray()) {
        const platform::json::Object& fields = entry.asObject();
        if (fields.find("Type")->asInteger() != 1) continue;  // the theme bundle
        ThemeBundle bundle;
        bundle.storage = fields.find("Name")->asString();
        const std::string& hash = fields.find("Hash")->asString();
        bundle.hash = *platform::net::Hash128::parse(hash);
        bundle.crc = static_cast<std::uint32_t>(fields.find("CRC")->asInteger());
        // assets/<engine directory>/<storage name in lower case>.asset, as the server serves it
        std::string file = bundle.storage + ".asset";
        for (char& c : file)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& found : std::filesystem::recursive_directory_iterator(dir / "assets")) {
            if (found.path().filename() != file) continue;
            std::ifstream in(found.path(), std::ios::binary);
            bundle.bytes.assign(std::istreambuf_iterator<char>(in), {});
            return bundle;
        }
        throw std::runtime_error("bundle_bench: no bundle file " + file);
    }
    throw std::runtime_error("bundle_bench: no theme bundle in " +
                             (dir / "catalogue.json").string());
}

// One HTTPS server with the bundle, one engine and a cache dir, shared by all benchmarks.
struct World {
    platform::testing::TempDir dir;
    testing::TlsFiles tls = testing::TlsFiles::make(dir.path());
    ThemeBundle bundle;
    std::string body;
    std::string path;
    std::unique_ptr<testing::TestServer> server;
    platform::RealClock clock;
    std::unique_ptr<platform::Engine> engine;

    World() {
        std::filesystem::create_directories(dir.path() / "cache");
        ::setenv("PALLIX_CACHE_DIR", (dir.path() / "cache").c_str(), 1);
        bundle = loadThemeBundle();
        body.assign(bundle.bytes.begin(), bundle.bytes.end());
        path = "/bundles/" + std::string(bundle.storage) + ".asset";
        server = std::make_unique<testing::TestServer>(tls);
        server->route("GET", path, [this](const auto&, testing::ServedResponse& res) {
            res.body = body;
            res.contentType = "application/octet-stream";
        });
        server->start();
        WebRequest::setDefaultCaFile(tls.certificateFile);
        engine = std::make_unique<platform::Engine>(clock);
    }
    ~World() {
        engine.reset();  // its kept-alive connections would hold up the server's stop
        server.reset();
    }

    std::string url() const { return server->baseUrl() + path; }

    std::shared_ptr<WebRequest> load() {
        auto request = WebRequest::getAssetBundle(url(), bundle.hash, bundle.crc);
        auto operation = request->send();
        while (!operation->isDone()) {
            engine->tick();
            if (!operation->isDone()) clock.sleepFor(std::chrono::microseconds(50));
        }
        if (!request->error().empty()) throw std::runtime_error(request->error());
        return request;
    }
};

World& world() {
    static World instance;
    return instance;
}

std::size_t loadAllAssets(const std::shared_ptr<WebRequest>& request) {
    const auto& handler =
        static_cast<const DownloadHandlerAssetBundle&>(*request->downloadHandler());
    std::size_t bytes = 0;
    for (const auto& name : handler.assetBundle()->assetNames())
        bytes += handler.assetBundle()->loadAsset(name)->bytes().size();
    return bytes;
}

void WarmCacheLoad(benchmark::State& state) {
    auto& w = world();
    w.load();  // fills the cache
    for (auto _ : state) {
        auto request = w.load();
        if (!static_cast<const DownloadHandlerAssetBundle&>(*request->downloadHandler())
                 .fromCache())
            state.SkipWithError("not served from the cache");
        benchmark::DoNotOptimize(loadAllAssets(request));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w.body.size()));
}
BENCHMARK(WarmCacheLoad)->Unit(benchmark::kMicrosecond);

void RawIfstreamRead(benchmark::State& state) {
    auto& w = world();
    w.load();
    const auto file = BundleCache().pathFor(*BundleCache::nameFromUrl(w.url()), w.bundle.hash);
    for (auto _ : state) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w.body.size()));
}
BENCHMARK(RawIfstreamRead)->Unit(benchmark::kMicrosecond);

void ColdDownload(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        state.PauseTiming();
        BundleCache().clear();
        state.ResumeTiming();
        auto request = w.load();
        benchmark::DoNotOptimize(loadAllAssets(request));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w.body.size()));
}
BENCHMARK(ColdDownload)->Unit(benchmark::kMillisecond);

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One easy handle for every transfer, so libcurl keeps the connection alive as ours does;
// after each transfer `afterTransfer` may do more with the received bytes.
template <typename After>
void curlTransfers(benchmark::State& state, After afterTransfer) {
    auto& w = world();
    const std::string url = w.url();
    const std::string ca = w.tls.certificateFile.string();
    std::string received;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    for (auto _ : state) {
        received.clear();
        const CURLcode code = curl_easy_perform(curl);
        if (code != CURLE_OK || received.size() != w.body.size())
            state.SkipWithError("curl transfer failed");
        benchmark::DoNotOptimize(received.data());
        afterTransfer(received);
    }
    curl_easy_cleanup(curl);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(w.body.size()));
}

void RawCurlTransfer(benchmark::State& state) {
    curlTransfers(state, [](const std::string&) {});
}
BENCHMARK(RawCurlTransfer)->Unit(benchmark::kMillisecond);

// The same transfer, then the received bytes written as the cache keeps them: a temporary
// file, renamed into place.
void RawCurlTransferAndWrite(benchmark::State& state) {
    auto& w = world();
    const auto target = w.dir.path() / "floor.bundle";
    const auto temp = w.dir.path() / "floor.bundle.tmp";
    curlTransfers(state, [&](const std::string& received) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 ||
            ::write(fd, received.data(), received.size()) !=
                static_cast<ssize_t>(received.size()) ||
            ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0)
            state.SkipWithError("write failed");
        // As ours starts from an empty cache: a rename over an existing file would flush it.
        state.PauseTiming();
        std::filesystem::remove(target);
        state.ResumeTiming();
    });
}
BENCHMARK(RawCurlTransferAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"theme bundle, 61 assets, warm cache", "WarmCacheLoad", "RawIfstreamRead"},
         {"theme bundle, cold over loopback HTTPS", "ColdDownload", "RawCurlTransfer"},
         {"  the same, the floor writing the file too", "ColdDownload",
          "RawCurlTransferAndWrite"}});
}
