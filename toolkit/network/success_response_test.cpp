/*
 * Tests the answer parser from the raw body to the stored fields, the exceptions and the log
 * lines. Small helpers build an inner answer, change or remove a member and wrap it as "Param" in
 * one of its three forms. The fixture installs a shared cipher that both enciphers the test bodies
 * and is used by the parser, and it captures the log. Malformed answers are run from one table
 * through outcomeOf, which turns the exception into a comparable value.
 */
#include "toolkit/network/success_response.h"

#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "platform/crypto/error.h"
#include "platform/engine/log.h"
#include "platform/json/writer.h"
#include "toolkit/corvane_exception.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/network/test_shared_cipher.h"

namespace Corvane::Runtime::Network {
namespace {

using platform::json::Array;
using platform::json::DateTime;
using platform::json::Object;
using platform::json::Value;
using platform::json::Version;

// Its first four characters, "7f2c", are the part that may appear in the log.
constexpr std::string_view kSessionId = "7f2c91d4e8a64b0f";

// The six members of an answer, as the server writes them.
Object innerAnswer(std::int64_t resultCode = 0) {
    return Object{{"Version", "1.0.3"},
                  {"Supported", "1.2.0"},
                  {"ResultCode", resultCode},
                  {"ServerTime", "2018-04-01T09:30:00"},
                  {"SessionId", std::string(kSessionId)},
                  {"Result", Object{{"User", Object{{"MaxCoin", 30}}}}}};
}

// Takes the answer by value and returns it, so calls can be nested to change several members while
// the source stays as it was.
Object with(Object inner, std::string key, Value value) {
    inner.set(std::move(key), std::move(value));
    return inner;
}

Object without(Object inner, std::string_view key) {
    inner.erase(key);
    return inner;
}

// Puts the answer into the body as a JSON object, the form that needs no cipher.
std::string objectParam(const Object& inner) {
    return platform::json::write(Object{{"Param", inner}});
}

// Puts `text` into the body as a JSON string, with quotes and line breaks escaped by the writer.
// It serves for plain JSON text and for enciphered text alike.
std::string textParam(const std::string& text) {
    return platform::json::write(Object{{"Param", text}});
}

class SuccessResponseTest : public ::testing::Test {
  protected:
    std::string encipheredParam(const Object& inner) const {
        return textParam(cipher->encrypto(platform::json::write(inner)));
    }

    // Installed for each test before its body runs, since the parser deciphers with the shared
    // cipher.
    testing::SharedCipher cipher{testing::kAesSettings};
    platform::LogCapture log;
};

TEST_F(SuccessResponseTest, ReadsTheSameAnswerEncipheredInTheClearOrAsAnObject) {
    const Object inner = innerAnswer();
    // All three bodies hold the same answer, so one set of expectations fits them all.
    const std::string bodies[] = {encipheredParam(inner), textParam(platform::json::write(inner)),
                                  objectParam(inner)};
    for (const auto& body : bodies) {
        SCOPED_TRACE(body);
        const SuccessResponse response({{"Content-Type", "application/json"}}, body);
        EXPECT_FALSE(response.isError());
        EXPECT_EQ(response.Version(), Version(1, 0, 3));
        EXPECT_EQ(response.SupportedVersion(), Version(1, 2, 0));
        EXPECT_EQ(response.ResultCode(), Corvane::ErrorCode::None);
        EXPECT_EQ(response.ServerTime(), DateTime(2018, 4, 1, 9, 30, 0));
        EXPECT_EQ(response.SessionId(), kSessionId);
        ASSERT_NE(response.Result(), nullptr);
        EXPECT_EQ(*response.Result(), (Object{{"User", Object{{"MaxCoin", 30}}}}));
        EXPECT_EQ(response.ContentType(), "application/json");
        EXPECT_EQ(response.Error(), "");
    }
}

TEST_F(SuccessResponseTest, ConvertsSnakeCaseKeysOfPlainAndEncipheredAnswers) {
    const std::string inner = R"({"version":"1.0.3","supported":"1.2.0","result_code":0,)"
                              R"("server_time":"2018-04-01T09:30:00","session_id":"abcdefgh",)"
                              R"("result":{"user":{"max_coin":30},"draw_card":[{"order_no":3}]}})";
    // The first body splices the answer in as an object, whose keys are converted together with
    // the outer ones. The second hides it in enciphered text, where the keys are reached only
    // after deciphering. Conversion must also go into arrays: "order_no" inside "draw_card"
    // becomes "OrderNo".
    for (const auto& body : {R"({"param":)" + inner + "}", textParam(cipher->encrypto(inner))}) {
        SCOPED_TRACE(body);
        const SuccessResponse response({}, body);
        EXPECT_EQ(response.SessionId(), "abcdefgh");
        ASSERT_NE(response.Result(), nullptr);
        EXPECT_EQ(*response.Result(), (Object{{"User", Object{{"MaxCoin", 30}}},
                                              {"DrawCard", Array{Object{{"OrderNo", 3}}}}}));
    }
}

// The two members must be present but may be null. The session id then reads as "" and the result
// as nullptr.
TEST_F(SuccessResponseTest, TakesANullSessionIdAndANullResult) {
    const SuccessResponse response(
        {}, objectParam(with(with(innerAnswer(), "SessionId", nullptr), "Result", nullptr)));
    EXPECT_EQ(response.SessionId(), "");
    EXPECT_EQ(response.Result(), nullptr);
}

// The two format outcomes share one exception class and differ only in the message, so they are
// kept apart here to show which stage of parsing failed.
enum class Outcome {
    Parsed,
    InvalidResponseFormat,  // InternalServerErrorException[invalid response format]
    InvalidResultFormat,    // InternalServerErrorException[invalid result format]
    LookupError,
    TypeError,
    FormatError,
    CipherError,
    OtherError,
};

// Reports how parsing a body ends. An InternalServerErrorException with another message, such as
// the one for an unknown result code, matches neither comparison and falls through to OtherError,
// as does any exception not listed.
Outcome outcomeOf(std::string_view body) {
    try {
        SuccessResponse response({}, body);
        return Outcome::Parsed;
    } catch (const Corvane::InternalServerErrorException& e) {
        // The whole message is compared, so a change to its fixed first part breaks this test too.
        if (std::string_view(e.what()) == "サーバ内部エラー[invalid response format]")
            return Outcome::InvalidResponseFormat;
        if (std::string_view(e.what()) == "サーバ内部エラー[invalid result format]")
            return Outcome::InvalidResultFormat;
    } catch (const Corvane::Extensions::KeyNotFoundException&) {
        return Outcome::LookupError;
    } catch (const Corvane::Extensions::InvalidCastException&) {
        return Outcome::TypeError;
    } catch (const Corvane::Extensions::FormatException&) {
        return Outcome::FormatError;
    } catch (const platform::crypto::CryptoError&) {
        return Outcome::CipherError;
    } catch (...) {
    }
    return Outcome::OtherError;
}

TEST_F(SuccessResponseTest, FailsOnEveryMalformedAnswerWithItsOwnError) {
    // A separate cipher with its own key. What it enciphers cannot be read with the fixture's key,
    // which must show as a cipher error and not as a format error.
    const auto otherKey = testing::makeCipher(
        R"({"Type": 1, "Padding": 2, "Mode": 1, "KeySize": 128, "BlockSize": 128,
            "EncKey": "fedcba9876543210", "DecKey": "fedcba9876543210"})");
    std::string realResultCode = objectParam(innerAnswer());
    // 14 is the length of "ResultCode":0 with its quotes, so exactly the name and the old value
    // are replaced.
    realResultCode.replace(realResultCode.find("\"ResultCode\":0"), 14, "\"ResultCode\":0.0");
    struct Case {
        std::string name;
        std::string body;
        Outcome outcome;
    };
    // The rows follow the stages of the parser: the outer body, the kind of "Param", the inner
    // text, then the single members. A wrong type and an unparsable text are told apart: a number
    // as Version is a TypeError, the text "1" a FormatError.
    std::vector<Case> cases = {
        {"a body that is no JSON", "<html>Bad Gateway</html>", Outcome::InvalidResponseFormat},
        {"an empty body", "", Outcome::InvalidResponseFormat},
        {"a JSON null body", "null", Outcome::InvalidResponseFormat},
        {"a null Param", R"({"Param":null})", Outcome::InvalidResponseFormat},
        {"no Param", platform::json::write(Object{{"Answer", innerAnswer()}}),
         Outcome::LookupError},
        {"a number Param", R"({"Param":5})", Outcome::InvalidResultFormat},
        {"a bool Param", R"({"Param":true})", Outcome::InvalidResultFormat},
        {"an array Param", R"({"Param":[{}]})", Outcome::InvalidResultFormat},
        {"Param text that is no JSON", R"({"Param":"{\"Version\":"})",
         Outcome::InvalidResultFormat},
        {"Param enciphered with another key",
         textParam(otherKey->encrypto(platform::json::write(innerAnswer()))), Outcome::CipherError},
        {"a body that is an array", "[1,2]", Outcome::TypeError},
        {"Param text that is an array", R"({"Param":"[1]"})", Outcome::TypeError},
        {"a number Version", objectParam(with(innerAnswer(), "Version", 1)), Outcome::TypeError},
        {"a null Version", objectParam(with(innerAnswer(), "Version", nullptr)),
         Outcome::TypeError},
        {"a one-part Version", objectParam(with(innerAnswer(), "Version", "1")),
         Outcome::FormatError},
        {"a five-part Supported", objectParam(with(innerAnswer(), "Supported", "1.2.3.4.5")),
         Outcome::FormatError},
        // By hand: the writer puts 0.0 as 0.
        {"a real ResultCode", realResultCode, Outcome::TypeError},
        {"a text ResultCode", objectParam(with(innerAnswer(), "ResultCode", "0")),
         Outcome::TypeError},
        {"a ServerTime that is no date", objectParam(with(innerAnswer(), "ServerTime", "today")),
         Outcome::FormatError},
        {"a null ServerTime", objectParam(with(innerAnswer(), "ServerTime", nullptr)),
         Outcome::TypeError},
        {"a number SessionId", objectParam(with(innerAnswer(), "SessionId", 42)),
         Outcome::TypeError},
        {"an array Result", objectParam(with(innerAnswer(), "Result", Array{})),
         Outcome::TypeError},
        // The members are read before the result code is looked at.
        {"result code 10 without ServerTime", objectParam(without(innerAnswer(10), "ServerTime")),
         Outcome::LookupError},
    };
    // Removes one member at a time, so a member that stopped being required would show up under
    // its own name. These bodies are enciphered, while the member rows above use the object form.
    for (const char* member :
         {"Version", "Supported", "ResultCode", "ServerTime", "SessionId", "Result"})
        cases.push_back({std::string("no ") + member,
                         encipheredParam(without(innerAnswer(), member)), Outcome::LookupError});

    // The name and body are printed on failure, since all rows share this one line.
    for (const auto& c : cases)
        EXPECT_EQ(outcomeOf(c.body), c.outcome) << c.name << ": " << c.body;
}

TEST_F(SuccessResponseTest, RaisesTheFailureOfANonZeroResultCode) {
    // Covers the whole range that has exception classes. Each exception must carry the code that
    // was sent and the default message for it.
    for (std::int32_t code = 1; code <= 15; ++code) {
        try {
            SuccessResponse response({}, encipheredParam(innerAnswer(code)));
            // Reached only when no exception was thrown; without it, a code that parsed as a
            // success would go unnoticed.
            ADD_FAILURE() << "code " << code << " parsed";
        } catch (const Corvane::CorvaneException& e) {
            EXPECT_EQ(static_cast<std::int32_t>(e.Code()), code);
            EXPECT_EQ(e.what(), Corvane::DefaultMessage(e.Code()));
        }
    }
    // The loop catches the common base class, so these three check that the concrete class fits
    // the code as well.
    EXPECT_THROW(SuccessResponse({}, objectParam(innerAnswer(5))), Corvane::MaintenanceException);
    EXPECT_THROW(SuccessResponse({}, objectParam(innerAnswer(10))),
                 Corvane::SessionTimeoutException);
    EXPECT_THROW(SuccessResponse({}, objectParam(innerAnswer(13))),
                 Corvane::NotEnoughCoinException);
}

TEST_F(SuccessResponseTest, FailsOnAResultCodeWithoutAFailureClass) {
    struct Case {
        std::int64_t sent;
        std::string_view read;
    };
    // 16 is the first code above the known range and -1 the first below zero; 2147483647 is the
    // largest 32-bit value. The last row sends 4294967312, which is 2^32 + 16, and reads as 16.
    const Case cases[] = {{16, "16"},
                          {-1, "-1"},
                          {2147483647, "2147483647"},
                          {(std::int64_t{1} << 32) + 16, "16"}};  // the low 32 bits count
    for (const auto& c : cases) {
        // Without this, a line left by an earlier row could satisfy the check: the first and last
        // rows both log 16.
        log.clear();
        try {
            SuccessResponse response({}, objectParam(innerAnswer(c.sent)));
            ADD_FAILURE() << c.sent << " parsed";
        } catch (const Corvane::InternalServerErrorException& e) {
            EXPECT_EQ(e.what(),
                      "サーバ内部エラー[unknown result code " + std::string(c.read) + "]");
        }
        // The summary is written before the code is rejected, and a code without a name appears
        // there as its number.
        EXPECT_TRUE(log.containsPrefix(
            "[SuccessResponse] Version: 1.0.3, ResultCode: " + std::string(c.read) + ","))
            << c.sent;
    }
}

TEST_F(SuccessResponseTest, LogsTheAnswerWithTheSessionIdMasked) {
    // The id follows "Session Id" with no separator; the expected text keeps that exactly.
    const std::string summary =
        "[SuccessResponse] Version: 1.0.3, ResultCode: None, Server Time: 2018-04-01T09:30:00, "
        "Session Id7f2c\u2026";
    // The ellipsis is escaped here but not in the summary, because this line passes through the
    // JSON writer.
    const std::string json =
        "[SuccessResponse] JSON: {\n"
        "\t\"Version\":\"1.0.3\",\n"
        "\t\"Supported\":\"1.2.0\",\n"
        "\t\"ResultCode\":0,\n"
        "\t\"ServerTime\":\"2018-04-01T09:30:00\",\n"
        "\t\"SessionId\":\"7f2c\\u2026\",\n"
        "\t\"Result\":{\n"
        "\t\t\"User\":{\n"
        "\t\t\t\"MaxCoin\":30\n"
        "\t\t}\n"
        "\t}\n"
        "}";
    const Object inner = innerAnswer();
    for (const auto& body :
         {encipheredParam(inner), textParam(platform::json::write(inner)), objectParam(inner)}) {
        // Cleared for each form, so the count of two lines below belongs to a single answer.
        log.clear();
        SuccessResponse response({}, body);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].text, summary);
        EXPECT_EQ(log.lines()[1].text, json);
    }
}

// A peer decides how long its texts are; what the log and the errors quote of them is not.
TEST_F(SuccessResponseTest, LogLinesAndErrorsQuoteOnlyTheStartOfLongReceivedText) {
    // One mebibyte, far above the limit of 400 bytes checked below, so a text quoted whole cannot
    // slip through.
    const std::string longText(1u << 20, 'v');
    SuccessResponse response(
        {}, objectParam(with(innerAnswer(), "Result", Object{{"Note", longText}})));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_LT(log.lines()[1].text.size(), 400u);
    // The shortened line also states the full size, so a reader can tell that it was cut.
    EXPECT_NE(log.lines()[1].text.find("bytes in all)"), std::string::npos);

    // Both members are parsed from text, and the exception for an unparsable one may quote it.
    // That quote has to stay short as well.
    for (const char* member : {"Version", "ServerTime"}) {
        try {
            SuccessResponse({}, objectParam(with(innerAnswer(), member, longText)));
            ADD_FAILURE() << member << " was taken";
        } catch (const Corvane::Extensions::FormatException& e) {
            EXPECT_LT(std::string(e.what()).size(), 400u) << member;
        }
    }
}

TEST_F(SuccessResponseTest, LogsAFailedAnswerBeforeRaising) {
    // Code 5 is a known failure, so the constructor throws, yet both log lines must already have
    // been written.
    EXPECT_THROW(SuccessResponse({}, objectParam(innerAnswer(5))), Corvane::MaintenanceException);
    EXPECT_TRUE(log.containsPrefix("[SuccessResponse] Version: 1.0.3, ResultCode: Maintenance, "));
    EXPECT_TRUE(log.containsPrefix("[SuccessResponse] JSON: {"));
    // The masking has to hold for failed answers too, in whichever line the id might turn up.
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find(kSessionId), std::string::npos) << line.text;
}

}  // namespace
}  // namespace Corvane::Runtime::Network
