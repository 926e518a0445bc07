#pragma once

#include "platform/core/HttpClient.h"

#include <memory>

class QNetworkAccessManager;

namespace platform {

// The HTTP client over Qt Network. Certificates are verified as Qt does by
// default (never ignored); redirects are followed only to service addresses;
// a body is read no further than the size limit; the time-out covers the whole
// transfer, from sending to the last byte.
class QtHttpClient final : public HttpClient {
public:
    explicit QtHttpClient(MainQueue& queue);
    ~QtHttpClient() override;

protected:
    void startTransfer(Transfer transfer, TransferDone done) override;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace platform
