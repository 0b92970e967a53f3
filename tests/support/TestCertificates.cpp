/*
 * Makes certificates in memory with OpenSSL for HTTPS tests: a self-signed authority, and server
 * certificates it signs for the local machine. Authority and server share one builder,
 * newCertificate(), where a null issuer selects the authority's extensions and signs with the
 * certificate's own key. Results leave as PEM text, while the OpenSSL objects stay owned by smart
 * pointers. OpenSSL failures that are checked here are thrown as std::runtime_error.
 */
#include "support/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <stdexcept>

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertificatePtr = std::unique_ptr<X509, decltype(&X509_free)>;

KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key) throw std::runtime_error("EVP_EC_gen failed");
    return key;
}

void addExtension(X509* certificate, X509V3_CTX* context, int nid, const char* value) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value);
    if (!extension || !X509_add_ext(certificate, extension, -1)) {
        throw std::runtime_error("X509 extension failed");
    }
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `name`, signed by `issuer` with `issuerKey` (null: self-signed).
CertificatePtr newCertificate(EVP_PKEY* key, const std::string& name, X509* issuer,
                              EVP_PKEY* issuerKey) {
    // Shared by the whole process and atomic, so two certificates from one authority get different
    // serial numbers even when made on different threads.
    static std::atomic<long> serial{1};
    CertificatePtr certificate(X509_new(), X509_free);
    X509* c = certificate.get();
    // The field counts from zero: 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
    // Valid from an hour ago, which tolerates a small clock difference, until two days (172800
    // seconds) from now.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 2 * 86400);
    X509_set_pubkey(c, key);
    X509_NAME* subject = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
    // A self-signed certificate copies its own subject here, so the subject must be filled in
    // first.
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : subject);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context tells the extension code where to look: "hash" is computed from the subject's
    // public key, set above, and "keyid" is read from the issuer's subject key identifier. That is
    // why the authority carries that identifier too.
    X509V3_set_ctx(&context, issuer ? issuer : c, c, nullptr, nullptr, 0);
    const bool authority = issuer == nullptr;
    addExtension(c, &context, NID_basic_constraints,
                 authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    addExtension(c, &context, NID_key_usage,
                 authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    addExtension(c, &context, NID_subject_key_identifier, "hash");
    if (!authority) {
        addExtension(c, &context, NID_authority_key_identifier, "keyid:always");
        addExtension(c, &context, NID_ext_key_usage, "serverAuth");
        // Clients match the host they connect to against these names; a connection by address
        // needs the IP entry, not a DNS one.
        addExtension(c, &context, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last because the signature covers all the fields and extensions above; a later
    // change would invalidate it.
    if (!X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256())) {
        throw std::runtime_error("X509_sign failed");
    }
    return certificate;
}

// Runs `write` on a memory BIO and returns what it wrote. `data` points into the BIO's own buffer,
// so the text is copied before the BIO is freed.
template <class Write>
std::string pem(Write write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    write(bio.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace

// The certificate starts null because it can be built only once the key exists; the constructor
// fills it in.
struct TestCertificateAuthority::Keys {
    KeyPtr key = newKey();
    CertificatePtr certificate{nullptr, X509_free};
};

TestCertificateAuthority::TestCertificateAuthority(const std::string& name)
    : keys_(std::make_unique<Keys>()) {
    keys_->certificate = newCertificate(keys_->key.get(), name, nullptr, nullptr);
}

// Defined here, where Keys is complete, because destroying the unique_ptr needs the full type.
TestCertificateAuthority::~TestCertificateAuthority() = default;

std::string TestCertificateAuthority::certificatePem() const {
    return pem([&](BIO* bio) { PEM_write_bio_X509(bio, keys_->certificate.get()); });
}

// Each call makes a fresh key and certificate. The null cipher writes the private key as
// unencrypted PEM, so no passphrase is needed to load it.
ServerIdentity TestCertificateAuthority::issueServerIdentity() const {
    KeyPtr key = newKey();
    CertificatePtr certificate =
        newCertificate(key.get(), "127.0.0.1", keys_->certificate.get(), keys_->key.get());
    return {pem([&](BIO* bio) { PEM_write_bio_X509(bio, certificate.get()); }), pem([&](BIO* bio) {
                PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            })};
}

// Built on first use and then shared, so a client that trusts its certificate accepts the
// identities it issues during this process; another process gets a different key.
TestCertificateAuthority& testAuthority() {
    static TestCertificateAuthority authority("Lumora test CA");
    return authority;
}
