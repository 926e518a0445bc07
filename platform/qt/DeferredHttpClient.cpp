/*
 * Loads the real HTTP client from the network module at the first transfer and hands every
 * transfer on to it. mover() tries the load once and remembers the result, so after a failure
 * every request fails quickly without a new load. A failure is reported through the main queue,
 * never during startTransfer itself.
 */
#include "platform/qt/DeferredHttpClient.h"

#include "platform/core/Console.h"
#include "platform/qt/network/HttpClientModule.h"

#include <QCoreApplication>
#include <QLibrary>

namespace platform {

DeferredHttpClient::DeferredHttpClient(MainQueue& queue, QString modulePath)
    : HttpClient(queue), m_queue(queue), m_modulePath(std::move(modulePath))
{
}

// The module stays loaded for the rest of the process: its client goes first.
DeferredHttpClient::~DeferredHttpClient() = default;

QString DeferredHttpClient::defaultModulePath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(HttpClientModule::libraryName);
}

HttpClient* DeferredHttpClient::mover()
{
    // m_tried is set before the load, so a failed load is never retried and later calls return
    // null.
    if (m_tried)
        return m_mover.get();
    m_tried = true;
    // QLibrary does not unload the module when this object is destroyed, so the factory's code
    // stays usable after return.
    QLibrary library(m_modulePath);
    auto factory = reinterpret_cast<HttpClientModule::Factory>(library.resolve(HttpClientModule::factorySymbol));
    if (!factory) {
        m_loadError = library.errorString().toStdString();
        Console::log("The network module could not be loaded: " + m_loadError);
        return nullptr;
    }
    // The factory's client is owned by m_mover and works on the same main queue.
    m_mover.reset(factory(m_queue));
    return m_mover.get();
}

void DeferredHttpClient::startTransfer(Transfer transfer, TransferDone done)
{
    if (HttpClient* client = mover()) {
        startTransferWith(*client, std::move(transfer), std::move(done));
        return;
    }
    // As any client: the outcome comes later, never during the call.
    m_queue.async([alive = std::weak_ptr<bool>(m_alive), done = std::move(done)] {
        // The weak pointer expires when this client is destroyed, so a queued failure for a dead
        // client calls nothing.
        if (!alive.lock())
            return;
        done({std::nullopt,
              {},
              HttpError(HttpError::Kind::noResponse,
                        "The request could not be sent: the network component of the application is missing.")});
    });
}

} // namespace platform
