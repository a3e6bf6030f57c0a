/*
 * Reads the PEM text from make back into OpenSSL objects and lets OpenSSL judge whether key,
 * signature, names and dates fit together. Further tests cover a separate key per call, rejected
 * subjects and the written files. The file test needs a POSIX system, as it works in a fresh
 * directory from mkdtemp.
 */
#include "platform/crypto/self_signed_certificate.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include "platform/crypto/error.h"

namespace platform::crypto {
namespace {

struct X509Free {
    void operator()(X509* p) const { X509_free(p); }
};
struct KeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};

// Gives null when the PEM does not parse, so callers assert the result before using it. The BIO
// reads pem in place and is freed before returning.
std::unique_ptr<X509, X509Free> parseCert(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return std::unique_ptr<X509, X509Free>(cert);
}

std::unique_ptr<EVP_PKEY, KeyFree> parseKey(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return std::unique_ptr<EVP_PKEY, KeyFree>(key);
}

TEST(SelfSignedCertificate, SignedByItsKeyAndNamesTheLocalHost) {
    auto made = SelfSignedCertificate::make();
    auto cert = parseCert(made.certificatePem);
    auto key = parseKey(made.privateKeyPem);
    ASSERT_TRUE(cert);
    ASSERT_TRUE(key);
    // Two separate facts: the certificate carries this key's public half, and the signature was
    // made with this key. Either could hold without the other.
    EXPECT_EQ(X509_check_private_key(cert.get(), key.get()), 1);
    EXPECT_EQ(X509_verify(cert.get(), key.get()), 1);
    EXPECT_EQ(X509_check_host(cert.get(), "localhost", 0, 0, nullptr), 1);
    EXPECT_EQ(X509_check_ip_asc(cert.get(), "127.0.0.1", 0), 1);
    // Compared with 1 and not with 0, because these calls return negative values for errors.
    EXPECT_NE(X509_check_host(cert.get(), "example.org", 0, 0, nullptr), 1);
    EXPECT_NE(X509_check_ip_asc(cert.get(), "127.0.0.2", 0), 1);
    // Valid now.
    EXPECT_LT(X509_cmp_current_time(X509_get0_notBefore(cert.get())), 0);
    EXPECT_GT(X509_cmp_current_time(X509_get0_notAfter(cert.get())), 0);
}

TEST(SelfSignedCertificate, EachOneHasItsOwnKey) {
    auto a = SelfSignedCertificate::make();
    auto b = SelfSignedCertificate::make();
    EXPECT_NE(a.privateKeyPem, b.privateKeyPem);
}

TEST(SelfSignedCertificate, RejectsNamesThatWouldInjectEntries) {
    CertificateSubject subject;
    subject.dnsNames = {"localhost,IP:10.0.0.1"};
    EXPECT_THROW(SelfSignedCertificate::make(subject), CryptoError);
    // Back to a valid subject, so that the zero validity alone can cause the second throw.
    subject = {};
    subject.validDays = 0;
    EXPECT_THROW(SelfSignedCertificate::make(subject), CryptoError);
}

TEST(SelfSignedCertificate, WritesTheKeyOwnerOnly) {
    // mkdtemp replaces the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/pallix-cert-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    auto made = SelfSignedCertificate::make();
    made.writeFiles(dir / "cert.pem", dir / "key.pem");
    std::ifstream in(dir / "cert.pem");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), made.certificatePem);
    auto perms = std::filesystem::status(dir / "key.pem").permissions();
    using std::filesystem::perms;
    // Before :: the name perms means the enum, elsewhere the local variable. Owner bits are masked
    // out and not judged.
    EXPECT_EQ(perms & (perms::group_all | perms::others_all), perms::none);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform::crypto
