/*
 * Makes an EC key and an X.509 certificate signed with that same key, returns both as PEM text and
 * can write them to disk. make sets the certificate's fields and extensions first and signs last,
 * because the signature covers what was set before it. The OpenSSL objects it creates sit in
 * unique_ptr owners, so a throw from a later step still frees them. Failed OpenSSL calls end in
 * CryptoError, failed file writes in a plain std::runtime_error.
 */
#include "platform/crypto/self_signed_certificate.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "platform/crypto/error.h"
#include "platform/crypto/openssl_error.h"

namespace platform::crypto {
namespace {

// The free function is a template argument, so the deleter holds no state. It must return void,
// which BIO_free_all does and BIO_free does not.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

// Only for OpenSSL calls that report success as exactly 1.
void check(int ok, const char* what) {
    if (ok != 1) detail::throwOpenSslError(what);
}

std::string bioText(BIO* bio) {
    char* data = nullptr;
    // data points into the BIO's own buffer, so the text is copied out while the BIO is still
    // alive.
    long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

// The certificate is passed as both issuer and subject, since it signs itself. X509_add_ext stores
// a copy, so ext is still freed here.
void addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str()));
    if (!ext) detail::throwOpenSslError("certificate extension");
    check(X509_add_ext(cert, ext.get(), -1), "certificate extension");
}

std::string altNames(const CertificateSubject& subject) {
    std::string names;
    auto add = [&names](const char* kind, const std::string& value) {
        // OpenSSL splits the value at commas, so a comma inside a name would begin another entry.
        if (value.find_first_of(",\n") != std::string::npos)
            throw CryptoError("certificate name with a separator: " + value);
        if (!names.empty()) names += ",";
        names += kind;
        names += value;
    };
    for (const auto& ip : subject.ipAddresses)
        add("IP:", ip);
    for (const auto& dns : subject.dnsNames)
        add("DNS:", dns);
    return names;
}

void writeFile(const std::filesystem::path& path, const std::string& text,
               std::filesystem::perms perms) {
    std::error_code ec;
    // The old file goes first, so the new one does not take over its permissions. A file that was
    // not there is no error.
    std::filesystem::remove(path, ec);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + path.string());
        // Owner-only before the secret goes in.
        std::filesystem::permissions(path, perms, ec);
        out << text;
        // Pushes the text out now so that the check below sees a failed write; the stream's
        // destructor would not report it.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

SelfSignedCertificate SelfSignedCertificate::make(const CertificateSubject& subject) {
    if (subject.validDays <= 0) throw CryptoError("certificate validity must be positive");
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) detail::throwOpenSslError("EC key generation");

    CertPtr cert(X509_new());
    if (!cert) detail::throwOpenSslError("X509_new");
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    check(X509_set_version(cert.get(), 2), "certificate version");
    std::uint64_t serial = 0;
    {
        unsigned char raw[8];
        check(RAND_bytes(raw, sizeof raw), "certificate serial");
        for (unsigned char b : raw)
            serial = (serial << 8) | b;
        serial &= 0x7fffffffffffffffULL;  // serials are positive
    }
    check(ASN1_INTEGER_set_uint64(X509_get_serialNumber(cert.get()), serial), "certificate serial");
    // Validity starts 60 seconds back, so a clock slightly behind this one already accepts the
    // certificate.
    if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60) ||
        !X509_gmtime_adj(X509_getm_notAfter(cert.get()),
                         static_cast<long>(subject.validDays) * 24 * 3600))
        detail::throwOpenSslError("certificate validity");
    // Must precede the subject key identifier, which is a hash of this public key.
    check(X509_set_pubkey(cert.get(), key.get()), "certificate key");

    // name belongs to the certificate and is not freed here. Using it as the issuer too is what
    // marks the certificate as self-issued.
    X509_NAME* name = X509_get_subject_name(cert.get());
    check(X509_NAME_add_entry_by_txt(
              name, "CN", MBSTRING_UTF8,
              reinterpret_cast<const unsigned char*>(subject.commonName.c_str()), -1, -1, 0),
          "certificate subject");
    check(X509_set_issuer_name(cert.get(), name), "certificate issuer");

    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    const std::string names = altNames(subject);
    if (!names.empty()) addExtension(cert.get(), NID_subject_alt_name, names);

    // Returns the signature's length on success, not 1, so check would not fit.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        detail::throwOpenSslError("certificate signing");

    SelfSignedCertificate result;
    BioPtr certBio(BIO_new(BIO_s_mem()));
    BioPtr keyBio(BIO_new(BIO_s_mem()));
    if (!certBio || !keyBio) detail::throwOpenSslError("BIO_new");
    check(PEM_write_bio_X509(certBio.get(), cert.get()), "certificate PEM");
    // No cipher is given, so the key PEM is unencrypted and reads back without a passphrase.
    check(PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr),
          "key PEM");
    result.certificatePem = bioText(certBio.get());
    result.privateKeyPem = bioText(keyBio.get());
    return result;
}

void SelfSignedCertificate::writeFiles(const std::filesystem::path& certificateFile,
                                       const std::filesystem::path& privateKeyFile) const {
    using std::filesystem::perms;
    // The key goes first: if it cannot be written, the old certificate file is left untouched.
    writeFile(privateKeyFile, privateKeyPem, perms::owner_read | perms::owner_write);
    writeFile(certificateFile, certificatePem,
              perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
}

}  // namespace platform::crypto
