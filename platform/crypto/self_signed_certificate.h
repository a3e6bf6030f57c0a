#pragma once
// Self-signed TLS certificates for servers on this machine (the local game and asset server,
// test servers). Clients trust one by naming its certificate file as their CA file.

#include <filesystem>
#include <string>
#include <vector>

namespace platform::crypto {

struct CertificateSubject {
    std::string commonName = "localhost";
    std::vector<std::string> dnsNames = {"localhost"};
    std::vector<std::string> ipAddresses = {"127.0.0.1"};
    int validDays = 365;
};

// PEM texts of an EC P-256 key and a certificate signed by it (SHA-256), valid from now for
// `validDays`, with the subject's names as subjectAltName entries. Throws CryptoError.
struct SelfSignedCertificate {
    std::string certificatePem;
    std::string privateKeyPem;

    static SelfSignedCertificate make(const CertificateSubject& subject = {});

    // Writes both files (the key readable by its owner only), replacing what was there.
    // Throws std::runtime_error when a file cannot be written.
    void writeFiles(const std::filesystem::path& certificateFile,
                    const std::filesystem::path& privateKeyFile) const;
};

}  // namespace platform::crypto
