/*
 * Checks that the Qt HTTP client refuses a TLS server whose certificate is self-signed. A key and
 * a certificate are generated in memory with OpenSSL and loaded into a QSslServer on the loopback
 * address, and the client is pointed at that server's port. A nested event loop runs until either
 * the client's completion callback or a ten-second timer quits it. The assertions then require
 * that a handshake began, that no request bytes reached the server, and that the outcome is a
 * no-response error whose description names the self-signed certificate.
 */
#include "platform/core/HttpClient.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/qt/network/QtHttpClient.h"

#include <QEventLoop>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTimer>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

// A key and a certificate for 127.0.0.1 that no authority signed.
struct SelfSigned {
    QByteArray keyPem;
    QByteArray certificatePem;
};

QByteArray pemOf(const std::function<int(BIO*)>& write)
{
    // A memory BIO collects whatever the callback writes. The unique_ptr frees it on return, so
    // its bytes must be copied out before then.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    write(bio.get());
    char* data = nullptr;
    // BIO_get_mem_data points data at the BIO's own buffer and returns its length; that pointer is
    // valid only while the BIO lives, hence the copy into QByteArray.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, static_cast<qsizetype>(size));
}

SelfSigned makeSelfSigned()
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    // The version field is zero-based, so 2 marks an X.509 v3 certificate.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from one hour before now to one hour after, so the certificate is current when the
    // handshake happens.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equals subject and the certificate is signed with its own key, which is what makes it
    // self-signed rather than signed by an authority.
    X509_set_issuer_name(certificate.get(), name);
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    return {pemOf([&](BIO* bio) {
                return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            }),
            pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, certificate.get()); })};
}

class Text {
public:
    // Parser result handed back to the get call: ok is always true and value and error are empty,
    // because the test only looks at the transport outcome.
    bool ok() const { return true; }
    std::string value() && { return {}; }
    std::string error() const { return {}; }
};

TEST(HttpsCertificateTest, ACertificateThatNoAuthoritySignedIsRefused)
{
    const SelfSigned credentials = makeSelfSigned();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(credentials.keyPem, QSsl::Ec));
    configuration.setLocalCertificate(QSslCertificate(credentials.certificatePem));
    QSslServer server;
    server.setSslConfiguration(configuration);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    bool handshakeStarted = false;
    // Records that a TLS handshake was attempted, so a refusal is known to come from certificate
    // checking and not from a failed connection.
    QObject::connect(&server, &QSslServer::startedEncryptionHandshake, [&] { handshakeStarted = true; });
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [&] {
        while (auto* socket = server.nextPendingConnection())
            QObject::connect(socket, &QIODevice::readyRead, [] { ADD_FAILURE() << "a request came through TLS"; });
    });

    platform::QtMainQueue queue;
    platform::QtHttpClient client(queue);
    std::optional<platform::HttpOutcome<std::string>> outcome;
    QEventLoop loop;
    // Quits the loop if the client never answers; the ASSERT on outcome below then fails instead
    // of the test hanging.
    QTimer::singleShot(10s, &loop, &QEventLoop::quit);
    client.get(
        platform::HttpRequest{"https://127.0.0.1:" + std::to_string(server.serverPort()) + "/x", {}, {}, {}},
        [](std::string_view) { return Text(); },
        [&](platform::HttpOutcome<std::string> result) {
            outcome.emplace(std::move(result));
            loop.quit();
        });
    loop.exec();

    ASSERT_TRUE(outcome);
    EXPECT_TRUE(handshakeStarted);
    ASSERT_FALSE(outcome->ok());
    EXPECT_EQ(outcome->error().kind(), platform::HttpError::Kind::noResponse);
    EXPECT_EQ(outcome->statusCode(), std::nullopt);
    // The description is streamed on failure so a mismatch shows what the client actually
    // reported.
    EXPECT_NE(outcome->error().description().find("self-signed"), std::string::npos) << outcome->error().description();
}

} // namespace
