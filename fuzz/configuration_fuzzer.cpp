// The configuration file among the resources (or the user's own), and the
// check that keeps plain HTTP to this machine. The input is tried both as a
// whole configuration file and as one service URL. QUrl is the oracle: it
// parses a URL the way the HTTP client does, so a URL the check lets through
// over plain HTTP must reach a loopback host.
#include "fuzz/FuzzSupport.h"
#include "platform/core/Configuration.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool isLoopbackHost(const QString& host)
{
    static const QRegularExpression loopbackIPv4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return host == QLatin1String("localhost") || host == QLatin1String("::1") || loopbackIPv4.match(host).hasMatch();
}

void checkUrl(const std::string& url)
{
    if (!platform::Configuration::isAllowedServiceUrl(url))
        return;
    const QUrl parsed(QString::fromStdString(url));
    if (!parsed.isValid())
        return; // the client refuses it too
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return;
    if (scheme != QLatin1String("http") || !isLoopbackHost(parsed.host()))
        std::abort(); // plain text would leave this machine
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // Only the file may speak: no overrides from the environment the fuzzer runs in.
    for (const char* name : {"TARVOLEN_LOOKUPHOST", "TARVOLEN_RATESHOST", "TARVOLEN_LOOKUPUSERID", "TARVOLEN_RATESKEY",
                             "TARVOLEN_FEEDBACKADDRESS"})
        unsetenv(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkUrl(std::string(reinterpret_cast<const char*>(data), size));

    static const auto file = FuzzSupport::scratchFolder() / "Configuration.json";
    FuzzSupport::writeFile(file, data, size);
    const auto config = platform::Configuration::fromFile(file.string());
    checkUrl(config.lookupHost());
    checkUrl(config.ratesHost());
    (void)config.lookupUserId();
    (void)config.ratesKey();
    (void)config.feedbackAddress();
    return 0;
}
