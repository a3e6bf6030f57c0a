#pragma once
// For tests: the Azure Storage emulator's blob service (azurite, installed from npm into
// tools/azurite by scripts/bootstrap) on 127.0.0.1 over HTTPS, for one account of the test's
// own. It checks shared-key signatures as the service does. Its certificate names
// <account>.blob.localhost and is trusted by web requests while it runs; address it with the
// domain suffix "localhost:<port>".

#include <memory>
#include <string>

#include <sys/types.h>

#include "platform/engine/testing/temp_dir.h"
#include "platform/net/test_server.h"

namespace platform::net::testing {

class AzuriteBlobService {
  public:
    // Starts the service and waits (up to 60 s) until it listens. std::runtime_error when
    // azurite is not installed or does not start, naming why.
    AzuriteBlobService(const std::string& account, const std::string& keyBase64);
    ~AzuriteBlobService();
    AzuriteBlobService(const AzuriteBlobService&) = delete;
    AzuriteBlobService& operator=(const AzuriteBlobService&) = delete;

    int port() const { return port_; }
    // What the service printed, for a test's failure message.
    std::string output() const;

  private:
    void stop();

    platform::testing::TempDir dir_{"pallix-azurite"};
    TlsFiles tls_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::unique_ptr<ScopedDefaultCaFile> trusted_;
};

}  // namespace platform::net::testing
