/*
 * Holds the draw request's own body writer to the generic JSON writer, byte for byte. The
 * parameterized test feeds WriteBody() bodies of the expected shape with awkward texts and
 * numbers, and the next test feeds it bodies that miss that shape; both take
 * platform::json::write() of the same body as the expected text. The last test builds a real
 * request and looks at BodyJson() and the form's first field, before and after the body is
 * changed.
 */
#include "app/protocol/draw_request.h"

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/json/writer.h"
#include "toolkit/network/test_shared_cipher.h"

namespace Pallix {
namespace {

using platform::json::Object;
using platform::json::Value;

// One body of the draw request's shape. The name also ends the test's name, so it must be unique
// and made of letters, digits or underscores.
struct BodyCase {
    const char* name;
    std::string appVersion;
    std::string sessionId;
    std::string thame;
    // Wider than DrawType, so that the limits of a 64-bit integer can be tried as well.
    std::int64_t drawType;
};

void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.name;
}

// WriteBody() checks members by position, so this order is what leads to the direct path.
Object drawBody(const BodyCase& c) {
    return Object{{"AppVersion", c.appVersion},
                  {"SessionId", c.sessionId},
                  {"Data", Object{{"Thame", c.thame}, {"DrawType", c.drawType}}}};
}

// Both texts are 32 characters, two full blocks of sixteen. They stand before kCases because
// globals of one source file are initialised in order of definition and kCases copies them.
const std::string kHash = "0298acc87fe21164821a5ec8a2440942";
const std::string kSession = "5f0c2b9e7d1a4e6f8b3c0a9d2e4f6a8b";

// Every text field gets the awkward values: the body's own writer copies plain text in blocks
// of sixteen and must hand anything else to the generic writer's escaping.
const BodyCase kCases[] = {
    {"Ordinary", "1.2.4.0", kSession, kHash, 1},
    {"Empty", "", "", "", 0},
    {"QuoteInSession", "1.2.4.0", "5f0c\"2b9e", kHash, 1},
    {"BackslashInVersion", "1.2\\4", kSession, kHash, 2},
    {"LineFeedInThame", "1.2.4.0", kSession, "a\nb", 1},
    {"ControlCharacters", "\x01", "\x1f" + kSession, kHash + "\b\f\r\t", 0},
    {"Delete", "1.2.4.0\x7f", kSession, kHash, 1},
    {"NulInSession", "1.2.4.0", std::string("ab\0cd", 5), kHash, 1},
    {"TwoByteCharacter", "1.2.4.0", kSession, "Th\xc3\xa9me", 1},
    {"Katakana", "\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88", kSession, kHash, 1},
    {"BeyondTheBasicPlane", "1.2.4.0", "\xf0\x9f\x8e\xb4", kHash, 1},
    {"InvalidUtf8", "1.2.4.0", kSession, "\xff\xfe" + kHash, 1},
    {"EscapeLastOfABlock", "1.2.4.0", std::string(15, 'a') + "\"", kHash, 1},
    {"EscapeFirstOfTheSecondBlock", "1.2.4.0", std::string(16, 'a') + "\\", kHash, 1},
    {"EscapeAtTheEndOfALongString", "1.2.4.0", kSession, std::string(1000, 'x') + "\n", 1},
    {"EscapeInTheMiddleOfALongString", std::string(500, 'v') + "\"" + std::string(499, 'v'),
     kSession, kHash, 1},
    {"LongPlain", std::string(1000, '7'), std::string(4097, 's'), std::string(33, 't'), 1},
    {"BlockLengths", std::string(15, '1'), std::string(16, '2'), std::string(17, '3'), 1},
    {"NegativeDrawType", "1.2.4.0", kSession, kHash, -1},
    {"SmallestDrawType", "1.2.4.0", kSession, kHash, std::numeric_limits<std::int64_t>::min()},
    {"LargestDrawType", "1.2.4.0", kSession, kHash, std::numeric_limits<std::int64_t>::max()},
};

// Its tests run as Cases/DrawRequestBody, which keeps them apart from the plain DrawRequestBody
// test below.
class DrawRequestBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(DrawRequestBody, IsWhatTheGenericWriterWrites) {
    const Object body = drawBody(GetParam());
    EXPECT_EQ(DrawRequest::WriteBody(body), platform::json::write(body));
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawRequestBody, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A body changed away from the draw request's shape is still written as the generic writer
// writes it.
TEST(DrawRequestBody, OfAnotherShapeIsWhatTheGenericWriterWrites) {
    // Well formed in itself, so that a body using it misses the shape only through its outer
    // members.
    const Object data{{"Thame", kHash}, {"DrawType", 1}};
    // The first three have 0, 2 and 4 members and fail the count of three. Sessionid has the right
    // length and differs in one letter's case, so only the byte comparison of the key tells it
    // apart. The last four keep the outer shape and vary the inner one.
    const Object bodies[] = {
        Object{},
        Object{{"AppVersion", "1.2.4.0"}, {"SessionId", kSession}},
        Object{{"AppVersion", "1.2.4.0"}, {"SessionId", kSession}, {"Data", data}, {"X", 1}},
        Object{{"SessionId", kSession}, {"AppVersion", "1.2.4.0"}, {"Data", data}},
        Object{{"AppVersion", "1.2.4.0"}, {"Sessionid", kSession}, {"Data", data}},
        Object{{"AppVersion", 1}, {"SessionId", kSession}, {"Data", data}},
        Object{{"AppVersion", "1.2.4.0"}, {"SessionId", nullptr}, {"Data", data}},
        Object{{"AppVersion", "1.2.4.0"}, {"SessionId", kSession}, {"Data", "x"}},
        Object{{"AppVersion", "1.2.4.0"},
               {"SessionId", kSession},
               {"Data", Object{{"DrawType", 1}, {"Thame", kHash}}}},
        Object{{"AppVersion", "1.2.4.0"},
               {"SessionId", kSession},
               {"Data", Object{{"Thame", kHash}, {"DrawType", "1"}}}},
        Object{{"AppVersion", "1.2.4.0"},
               {"SessionId", kSession},
               {"Data", Object{{"Thame", kHash}, {"DrawType", 1.0}}}},
        Object{{"AppVersion", "1.2.4.0"},
               {"SessionId", kSession},
               {"Data", Object{{"Thame", kHash}, {"DrawType", 1}, {"Count", 10}}}},
    };
    for (const Object& body : bodies)
        EXPECT_EQ(DrawRequest::WriteBody(body), platform::json::write(body));
}

RequestEnvelope envelope(std::string sessionId) {
    RequestEnvelope e;
    e.serverUrl = "https://127.0.0.1:8443/api";
    e.appVersion = platform::json::Version(1, 2, 4, 0);
    e.sessionId = std::move(sessionId);
    return e;
}

// What the form carries is the body's own writing, also after the body has been changed.
TEST(DrawRequestForm, CarriesTheBodyAsTheGenericWriterWritesIt) {
    Corvane::Runtime::Network::testing::SharedCipher cipher(
        Corvane::Runtime::Network::testing::kPlainSettings);
    // The quote in the session id makes the direct path give up, so the text expected here is the
    // generic writer's, spelled out in full.
    DrawRequest request("Thame_03", DrawType::Ten, envelope("7f2c\"91d4"));
    const std::string expected =
        "{\n"
        "\t\"AppVersion\":\"1.2.4.0\",\n"
        "\t\"SessionId\":\"7f2c\\\"91d4\",\n"
        "\t\"Data\":{\n"
        "\t\t\"Thame\":\"0298acc87fe21164821a5ec8a2440942\",\n"
        "\t\t\"DrawType\":1\n"
        "\t}\n"
        "}";
    EXPECT_EQ(request.BodyJson(), expected);
    EXPECT_EQ(request.Form().Fields()[0].second, expected);

    // Without the quote the same request takes the direct path. The form must show the new id, so
    // a text kept from the first call would fail.
    request.Body().set("SessionId", "7f2c91d4");
    EXPECT_EQ(request.Form().Fields()[0].second, platform::json::write(request.Body()));
    // A fourth member sends the body back to the generic writer.
    request.Body().set("Extra", true);
    EXPECT_EQ(request.Form().Fields()[0].second, platform::json::write(request.Body()));
}

}  // namespace
}  // namespace Pallix
