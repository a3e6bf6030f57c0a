/*
 * Tests the header lookups and the error text of a response through ErrorResponse, which can be
 * built from headers and a message without any body to parse. The header tests mix the case of the
 * names to show that the accessors do not depend on it.
 */
#include "toolkit/network/http_response.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "toolkit/extensions/errors.h"
#include "toolkit/network/error_response.h"

namespace Corvane::Runtime::Network {
namespace {

TEST(HttpResponseHeaders, AreReadByUpperCaseNameWhateverTheTransportSent) {
    const ErrorResponse response({{"status", "HTTP/1.1 503 Service Unavailable"},
                                  {"Content-Type", "text/plain"},
                                  {"cache-control", "no-cache"},
                                  {"EXPIRES", "0"},
                                  {"Content-Length", "11"}},
                                 "503");
    // The map itself is converted, not just the lookup: "Content-Type" was passed in, and the
    // upper-case key finds it.
    EXPECT_EQ(response.Headers().count("CONTENT-TYPE"), 1u);
    EXPECT_EQ(response.Status(), "HTTP/1.1 503 Service Unavailable");
    EXPECT_EQ(response.ContentType(), "text/plain");
    EXPECT_EQ(response.CacheControl(), "no-cache");
    EXPECT_EQ(response.Expires(), "0");
    EXPECT_EQ(response.ContentLength(), "11");
}

TEST(HttpResponseHeaders, AMissingHeaderIsALookupError) {
    // No headers at all is a valid input for the constructor; the exception comes only when an
    // accessor is called.
    const ErrorResponse response({}, "Couldn't connect to server");
    EXPECT_THROW(response.Status(), Corvane::Extensions::KeyNotFoundException);
    EXPECT_THROW(response.ContentLength(), Corvane::Extensions::KeyNotFoundException);
}

TEST(ErrorResponse, RecordsAndLogsTheTransportError) {
    // Captured before the response is built, because the constructor writes the line. Exactly one
    // line is expected, at warning level.
    platform::LogCapture log;
    const ErrorResponse response({}, "Couldn't connect to server");
    EXPECT_TRUE(response.isError());
    EXPECT_EQ(response.Error(), "Couldn't connect to server");
    EXPECT_EQ(response.Result(), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, platform::LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "[ErrorResponse] Error: Couldn't connect to server");
}

}  // namespace
}  // namespace Corvane::Runtime::Network
