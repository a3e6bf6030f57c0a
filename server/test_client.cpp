#include "server/test_client.h"

#include <fstream>
#include <sstream>

#include "platform/json/writer.h"
#include "toolkit/cryptography/crypto_object_factory.h"
#include "toolkit/network/json_extention.h"

namespace pallix::server {

using Corvane::Runtime::Cryptography::CryptoObjectConstants;
using Corvane::Runtime::Cryptography::CryptoObjectFactory;
using Corvane::Runtime::Network::JsonExtention;
using platform::json::Object;

TestClient::TestClient(int port, const std::filesystem::path& caFile,
                       const std::filesystem::path& resourcesDir) {
    if (caFile.empty()) {
        http_ = std::make_unique<httplib::Client>("http://127.0.0.1:" + std::to_string(port));
    } else {
        http_ = std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(port));
        http_->set_ca_cert_path(caFile.c_str());
        http_->enable_server_certificate_verification(true);
    }
    http_->set_keep_alive(true);
    std::ifstream in(resourcesDir / "Configurations" / "CryptoObjectConstants.json");
    std::ostringstream text;
    text << in.rdbuf();
    cipher_ = CryptoObjectFactory::create(CryptoObjectConstants::fromJson(text.str()));
}

std::string TestClient::encipher(std::string_view text) {
    return cipher_->encrypto(text);
}

TestReply TestClient::call(std::string_view endpoint, const Object& data,
                           const std::string& sessionId, const std::string& appVersion) {
    const Object body{{"AppVersion", appVersion}, {"SessionId", sessionId}, {"Data", data}};
    return postParam(endpoint, encipher(platform::json::write(body)));
}

TestReply TestClient::postParam(std::string_view endpoint,
                                const std::optional<std::string>& param) {
    httplib::Params form;
    if (param) form.emplace("param", *param);
    const std::string path = "/api/" + std::string(endpoint) + "?AppVersion=1.2.4.0";
    return read(http_->Post(path.c_str(), headers(), form));
}

TestReply TestClient::postRaw(std::string_view endpoint, const std::string& body,
                              const std::string& contentType) {
    const std::string path = "/api/" + std::string(endpoint);
    return read(http_->Post(path.c_str(), headers(), body, contentType.c_str()));
}

httplib::Headers TestClient::headers() const {
    if (callKey_.empty()) return {};
    return {{"Idempotency-Key", callKey_}};
}

void TestClient::timeout(std::chrono::seconds limit) {
    http_->set_connection_timeout(limit);
    http_->set_read_timeout(limit);
}

TestReply TestClient::get(const std::string& path) {
    return get(path, {});
}

TestReply TestClient::get(const std::string& path, const httplib::Headers& headers) {
    TestReply reply;
    if (auto result = http_->Get(path.c_str(), headers)) {
        reply.status = result->status;
        reply.body = result->body;
        reply.headers = result->headers;
    }
    return reply;
}

TestReply TestClient::read(const httplib::Result& result) {
    TestReply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.headers = result->headers;
    if (reply.status != 200) return reply;
    const auto outer = JsonExtention::ToJson(result->body);
    if (!outer) return reply;
    const auto* param = outer->find("Param");
    if (!param || !param->isString()) return reply;
    reply.inner = JsonExtention::ToJson(cipher_->decrypto(param->asString()));
    return reply;
}

}  // namespace pallix::server
