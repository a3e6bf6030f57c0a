// The JSON paths of the protocol against the floor beneath them.
//
// Reading: a login answer of 8 themes x 30 cards (about 6 KB, snake_case keys and the tabbed
// layout a server writes) into the value tree with its keys converted to PascalCase, which is
// what every answer goes through: into a document that keeps its tree from read to read
// (ReadLoginAnswer), and into a new tree each time (ReadLoginAnswerNewTree, unpaired). The
// floor is simdjson's own on-demand walk over the same text, visiting every key and value,
// with the padding already in place. Both count the heap blocks of a read after the first.
//
// Writing: a draw request body in the fixed layout; the floor is copying a string of the same
// length.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include "bench/alloc_counter.h"
#include "bench/ratio_report.h"
#include "platform/crypto/bytes.h"
#include "platform/crypto/digest.h"
#include "platform/json/document.h"
#include "platform/json/value.h"
#include "platform/json/writer.h"
#include "toolkit/network/json_extention.h"

namespace {

namespace json = platform::json;
namespace od = simdjson::ondemand;

constexpr int kThames = 8;
constexpr int kCards = 30;
constexpr int kNotices = 20;

std::string md5Hex(std::string_view text) {
    return platform::crypto::toHexLower(platform::crypto::md5(platform::crypto::bytesOf(text)));
}

// A theme bundle's storage name: the upper-case MD5 of its readable name.
std::string storageName(int thame) {
    std::string name = md5Hex("Thame_0" + std::to_string(thame));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string loginAnswer() {
    json::Array information;
    for (int i = 1; i <= kNotices; ++i) {
        json::Object notice;
        notice.set("id", i);
        notice.set("body", 1000 + i);
        notice.set("url",
                   "https://127.0.0.1:8443/information/notice_" + std::to_string(i) + ".html");
        information.push_back(std::move(notice));
    }
    json::Array userCard;
    for (int t = 1; t <= kThames; ++t) {
        // Sized first: growing an array of values with push_back trips a false
        // -Wmaybe-uninitialized in g++ 12's optimiser.
        json::Array owned(kCards);
        for (int c = 0; c < kCards; ++c)
            owned[static_cast<std::size_t>(c)] = (c * 7 + t) % 4;
        json::Object card;
        card.set("thame_id", storageName(t));
        card.set("user_card_info", std::move(owned));
        card.set("draw_count", 40 * t + 3);
        userCard.push_back(std::move(card));
    }
    json::Object user;
    user.set("id", "u-8d5c1e0a4b7f4c2e9a31");
    user.set("coin", 17);
    user.set("max_coin", 30);
    user.set("coin_last_update_date", "2024-05-01T09:26:40");

    json::Object result;
    result.set("information", std::move(information));
    result.set("user", std::move(user));
    result.set("user_card", std::move(userCard));
    result.set("coin_time", 300);
    result.set("usable_tweet", true);
    result.set("is_first_login", false);

    json::Object inner;
    inner.set("version", "1.2.4.0");
    inner.set("supported", "1.2.0.0");
    inner.set("result_code", 0);
    inner.set("server_time", "2024-05-01T09:30:00");
    inner.set("session_id", "5f0c2b9e7d1a4e6f8b3c0a9d2e4f6a8b");
    inner.set("result", std::move(result));

    json::Object answer;
    answer.set("param", std::move(inner));
    return json::write(answer);
}

json::Object drawRequestBody() {
    return json::Object{
        {"AppVersion", "1.2.4.0"},
        {"SessionId", "5f0c2b9e7d1a4e6f8b3c0a9d2e4f6a8b"},
        {"Data", json::Object{{"Thame", md5Hex("Thame_03")}, {"DrawType", 1}}},
    };
}

// Touches every value the way a reader must: keys unescaped, strings unescaped, numbers
// parsed. Returns a sum so that nothing is optimised away.
std::uint64_t visit(od::value value);

std::uint64_t visitObject(od::object object) {
    std::uint64_t sum = 0;
    for (auto field : object) {
        sum += field.unescaped_key().value().size();
        sum += visit(field.value());
    }
    return sum;
}

std::uint64_t visitArray(od::array array) {
    std::uint64_t sum = 0;
    for (auto element : array)
        sum += visit(element.value());
    return sum;
}

std::uint64_t visit(od::value value) {
    switch (value.type().value()) {
        case od::json_type::object:
            return visitObject(value.get_object().value());
        case od::json_type::array:
            return visitArray(value.get_array().value());
        case od::json_type::string:
            return value.get_string().value().size();
        case od::json_type::number:
            return static_cast<std::uint64_t>(value.get_number().value().as_double());
        case od::json_type::boolean:
            return value.get_bool().value() ? 1 : 0;
        case od::json_type::null:
            return value.is_null().value() ? 0 : 1;
    }
    return 0;
}

// Heap blocks of one read, made after a first read has warmed up what is reused.
template <class Read>
void countAllocations(benchmark::State& state, Read read) {
    read();
    const bench::AllocationScope scope;
    read();
    state.counters["allocs_per_read"] = static_cast<double>(scope.count());
}

void RawSimdjsonWalk(benchmark::State& state) {
    const simdjson::padded_string text(loginAnswer());
    od::parser parser;
    auto walk = [&] {
        od::document document = parser.iterate(text).value();
        benchmark::DoNotOptimize(visitObject(document.get_object().value()));
    };
    countAllocations(state, walk);
    for (auto _ : state)
        walk();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void ReadLoginAnswer(benchmark::State& state) {
    const std::string text = loginAnswer();
    json::Document document;
    auto read = [&] {
        benchmark::DoNotOptimize(Corvane::Runtime::Network::JsonExtention::ToJson(text, document));
    };
    countAllocations(state, read);
    for (auto _ : state)
        read();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// No pair: what a reader that keeps no document pays, the tree made and freed each time.
void ReadLoginAnswerNewTree(benchmark::State& state) {
    const std::string text = loginAnswer();
    auto read = [&] {
        benchmark::DoNotOptimize(Corvane::Runtime::Network::JsonExtention::ToJson(text));
    };
    countAllocations(state, read);
    for (auto _ : state)
        read();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void CopySameLength(benchmark::State& state) {
    const std::string text(json::write(drawRequestBody()).size(), 'x');
    for (auto _ : state) {
        std::string copy(text);
        benchmark::DoNotOptimize(copy);
    }
}

void WriteDrawRequest(benchmark::State& state) {
    const json::Object body = drawRequestBody();
    for (auto _ : state)
        benchmark::DoNotOptimize(json::write(body));
}

BENCHMARK(RawSimdjsonWalk);
BENCHMARK(ReadLoginAnswer);
BENCHMARK(ReadLoginAnswerNewTree);
BENCHMARK(CopySameLength);
BENCHMARK(WriteDrawRequest);

}  // namespace

int main(int argc, char** argv) {
    const int rc =
        bench::runWithRatios(argc, argv,
                             {{"read login answer 8x30", "ReadLoginAnswer", "RawSimdjsonWalk"},
                              {"write draw request", "WriteDrawRequest", "CopySameLength"}});
    std::fprintf(bench::summaryStream(), "login answer: %zu bytes; draw request body: %zu bytes\n",
                 loginAnswer().size(), json::write(drawRequestBody()).size());
    return rc;
}
