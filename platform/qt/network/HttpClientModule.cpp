/*
 * Exports the C-linkage factory the application looks up after loading this module.
 */
#include "platform/qt/network/HttpClientModule.h"

#include "platform/qt/network/QtHttpClient.h"

extern "C" __attribute__((visibility("default"))) platform::HttpClient*
tarvolen_make_http_client(platform::MainQueue& queue)
{
    return new platform::QtHttpClient(queue);
}
