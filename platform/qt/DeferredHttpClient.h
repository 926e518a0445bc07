#pragma once

#include "platform/core/HttpClient.h"

#include <QString>

#include <memory>

namespace platform {

// The application's HTTP client: loads the client over Qt Network (the
// module beside the executable) when the first request goes out and hands it
// every transfer. Where the module cannot be loaded, each request fails with
// no response and says why; the application goes on.
class DeferredHttpClient final : public HttpClient {
public:
    // `modulePath` is the module's file, or its name to be found as the
    // platform finds libraries.
    DeferredHttpClient(MainQueue& queue, QString modulePath);
    ~DeferredHttpClient() override;

    // The module beside the running executable.
    static QString defaultModulePath();

protected:
    void startTransfer(Transfer transfer, TransferDone done) override;

private:
    HttpClient* mover();

    MainQueue& m_queue;
    QString m_modulePath;
    std::unique_ptr<HttpClient> m_mover;
    std::string m_loadError;
    bool m_tried = false;
    // A client that goes away delivers nothing more.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace platform
