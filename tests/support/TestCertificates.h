// TestCertificates: a certificate authority and the server certificates it signs, made at run
// time with OpenSSL, so tests speak real, verified HTTPS to their own server on 127.0.0.1.
#pragma once

#include <memory>
#include <string>

/// A server's certificate and private key, PEM text.
struct ServerIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
};

class TestCertificateAuthority {
public:
    /// A new authority: a fresh key and a self-signed CA certificate named `name`.
    explicit TestCertificateAuthority(const std::string& name);
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    /// The CA certificate, PEM text (what a client trusts).
    std::string certificatePem() const;
    /// A server certificate for 127.0.0.1 and localhost, signed by this authority.
    ServerIdentity issueServerIdentity() const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys_;
};

/// The one authority the tests and benchmarks of this process trust (made on first use).
TestCertificateAuthority& testAuthority();
