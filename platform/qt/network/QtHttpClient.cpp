/*
 * Runs each transfer as a Qt GET request whose reply object carries all per-transfer state: a
 * shared TransferState, a single-shot time-out timer parented to the reply, and the lambdas
 * connected to its signals. Body bytes are pulled when headers arrive and on each readyRead, up to
 * the size limit. On finished, the status, lower-cased headers, body and at most one failure are
 * packed into a TransferResult and handed to done. Redirects go on only when ServiceUrl allows the
 * target, and the destructor silences and aborts each reply the manager still owns.
 */
#include "platform/qt/network/QtHttpClient.h"

#include "platform/core/ServiceUrl.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace platform {

namespace {

// What happened to one transfer besides what the reply itself tells.
struct TransferState {
    std::string body;
    std::size_t maximumBodySize = 0;
    bool timedOut = false;
    bool tooLarge = false;
    // Filled from sslErrors and appended to the handshake failure text by describe.
    std::vector<std::string> certificateProblems;
};

// Texts of our own: Qt's error strings may quote the whole URL, query and all.
std::string describe(QNetworkReply::NetworkError error, const TransferState& state)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return "Could not connect to the server: the connection was refused.";
    case QNetworkReply::HostNotFoundError:
        return "A server with the specified host name could not be found.";
    case QNetworkReply::RemoteHostClosedError:
        return "The server closed the connection before it replied.";
    case QNetworkReply::SslHandshakeFailedError: {
        std::string text = "A secure connection to the server could not be made.";
        for (const auto& problem : state.certificateProblems)
            text += " " + problem;
        return text;
    }
    case QNetworkReply::TimeoutError:
        return "The request timed out.";
    default:
        // Unknown errors report only Qt's numeric error code, never its error string.
        return "The request failed (network error " + std::to_string(static_cast<int>(error)) + ").";
    }
}

std::string lowerCase(const QByteArray& bytes)
{
    // Header names are stored lower-cased, so Content-Type and content-type land on the same key,
    // and a repeated name keeps the last value.
    return bytes.toLower().toStdString();
}

} // namespace

QtHttpClient::QtHttpClient(MainQueue& queue) : HttpClient(queue), m_manager(std::make_unique<QNetworkAccessManager>())
{
}

QtHttpClient::~QtHttpClient()
{
    // A client that goes away delivers nothing more.
    for (auto* reply : m_manager->findChildren<QNetworkReply*>()) {
        // Disconnecting first keeps the finished signal that abort emits from calling done on a
        // client that is being destroyed.
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
    }
}

void QtHttpClient::startTransfer(Transfer transfer, TransferDone done)
{
    // StrictMode makes a malformed URL invalid instead of letting Qt correct it.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(transfer.url), QUrl::StrictMode);
    // The address Qt will connect to must be the one that was checked.
    const bool sameTarget = url.isValid() && url.scheme().toStdString() == transfer.scheme &&
                            url.host().toStdString() == transfer.host &&
                            url.port(-1) == (transfer.port ? *transfer.port : -1);
    if (!sameTarget) {
        // The failure is posted through the event loop, so done runs after startTransfer has
        // returned.
        QTimer::singleShot(0, m_manager.get(), [done = std::move(done)] {
            done({std::nullopt,
                  {},
                  HttpError(HttpError::Kind::invalidRequest, "The URL could not be read as it was checked.")});
        });
        return;
    }

    QNetworkRequest request(url);
    for (const auto& [name, value] : transfer.headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    // With this policy Qt waits for redirectAllowed before following each redirect.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // AlwaysNetwork skips any cache, so each response comes from the server.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    QNetworkReply* reply = m_manager->get(request);
    auto state = std::make_shared<TransferState>();
    state->maximumBodySize = transfer.maximumBodySize;

    // Parented to the reply, the timer is deleted with it; started once, it spans the whole
    // transfer, not just idle gaps.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, state] {
        state->timedOut = true;
        reply->abort();
    });
    timer->start(transfer.timeout);

    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        // The target is checked without its query.
        if (ServiceUrl::isAllowed(target.toString(QUrl::FullyEncoded | QUrl::RemoveQuery).toStdString()))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // Certificate errors are only recorded, not ignored, so the handshake still fails and describe
    // can list them.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [state](const QList<QSslError>& errors) {
        for (const auto& error : errors)
            state->certificateProblems.push_back(error.errorString().toStdString());
    });
    const auto readAvailable = [reply, state] {
        const auto declared = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared Content-Length over the limit aborts before any bytes are read.
        if (declared.isValid() && declared.toULongLong() > state->maximumBodySize) {
            state->tooLarge = true;
            reply->abort();
            return;
        }
        // Reading one byte past the limit is enough to detect an oversized body: with a limit of
        // 10 and 8 bytes held, up to 3 are read, and a total of 11 marks the body as too large.
        const QByteArray chunk = reply->read(static_cast<qint64>(state->maximumBodySize - state->body.size() + 1));
        state->body.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        if (state->body.size() > state->maximumBodySize) {
            state->tooLarge = true;
            reply->abort();
        }
    };
    // Also connected to metaDataChanged, so the length check runs as soon as headers arrive.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, readAvailable);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, readAvailable);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state, readAvailable, done = std::move(done)] {
        // Bytes still buffered at finish are read once more, unless the transfer was already cut
        // short.
        if (!state->tooLarge && !state->timedOut && reply->isOpen())
            readAvailable();
        TransferResult result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // A status attribute means an HTTP response arrived, even if an error followed.
        if (status.isValid()) {
            HttpResponse response;
            response.statusCode = status.toInt();
            for (const auto& [name, value] : reply->rawHeaderPairs())
                response.headers[lowerCase(name)] = value.toStdString();
            result.response = std::move(response);
        }
        // Failures are chosen in order: time-out, then size limit, then network errors; an error
        // that comes with a non-successful HTTP status sets no failure and leaves the status code
        // to tell.
        if (state->timedOut)
            result.failure = HttpError(HttpError::Kind::timedOut, "The request timed out.");
        else if (state->tooLarge)
            result.failure =
                HttpError(HttpError::Kind::bodyTooLarge,
                          "The response body is larger than " + std::to_string(state->maximumBodySize) + " bytes.");
        else if (!result.response && reply->error() != QNetworkReply::NoError)
            result.failure = HttpError(HttpError::Kind::noResponse, describe(reply->error(), *state));
        else if (reply->error() != QNetworkReply::NoError && result.response && result.response->isSuccessful())
            result.failure = HttpError(HttpError::Kind::noResponse, describe(reply->error(), *state));
        // The body read so far is returned even when there is a failure.
        result.body = std::move(state->body);
        // deleteLater is used because the reply is still emitting finished.
        reply->deleteLater();
        done(std::move(result));
    });
}

} // namespace platform
