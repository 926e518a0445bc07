#pragma once

namespace platform {

class HttpClient;
class MainQueue;

// The HTTP client over Qt Network as a module of its own, which the
// application loads when its first request goes out rather than at every
// start: Qt Network and the libraries it brings (proxy, Kerberos, resolver)
// are not needed before then.
namespace HttpClientModule {

// The module's file name, without the platform's prefix and suffix.
constexpr const char* libraryName = "tarvolen_http";
// The one symbol the module exports: makes a QtHttpClient on `queue`; the
// caller owns it.
constexpr const char* factorySymbol = "tarvolen_make_http_client";
using Factory = HttpClient* (*)(MainQueue& queue);

} // namespace HttpClientModule

} // namespace platform
