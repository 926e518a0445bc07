// What the HTTP client checks before and after a transfer: the service
// address (ServiceUrl) and how deeply a reply body nests (nestingDepth). The
// whole input is tried as both.
//
// QUrl is the oracle for the address: it parses it as the HTTP client's
// transfer will, so an address the check lets through over plain HTTP must
// name the same loopback host there. A JSON
// text's depth is checked against nlohmann's parser, which counts it without
// recursion.
#include "fuzz/FuzzCheck.h"
#include "platform/core/HttpClient.h"
#include "platform/core/ServiceUrl.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool isLoopbackHost(const QString& host)
{
    static const QRegularExpression loopbackIPv4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return host == QLatin1String("::1") || loopbackIPv4.match(host).hasMatch();
}

void checkUrl(std::string_view text)
{
    const auto url = platform::ServiceUrl::parse(text);
    if (!url)
        return;
    require(url->scheme() == "https" || (url->scheme() == "http" && url->isLoopback()));

    // Written out, it reads back as itself.
    const std::string written = url->toString();
    const auto again = platform::ServiceUrl::parse(written);
    require(again && again->toString() == written && again->isLoopback() == url->isLoopback());

    // The transfer only goes ahead when Qt reads the same target; a host that
    // Qt refuses (a label ending in "-", say) fails there as an invalid request.
    const QUrl parsed = QUrl::fromEncoded(QByteArray::fromStdString(written), QUrl::StrictMode);
    const bool sameTarget = parsed.isValid() && parsed.scheme().toStdString() == url->scheme() &&
                            parsed.host().toStdString() == url->host() &&
                            parsed.port(-1) == (url->port() ? int(*url->port()) : -1);
    if (url->scheme() == "http") {
        // A loopback address is always reachable as checked, and never anything else.
        require(sameTarget && isLoopbackHost(parsed.host()));
    }
    if (sameTarget)
        require(parsed.userInfo().isEmpty() && !parsed.hasQuery() && !parsed.hasFragment());
}

// Counts the deepest nesting of a valid JSON text.
class DepthCounter : public nlohmann::json_sax<nlohmann::json> {
public:
    int deepest = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool open()
    {
        deepest = std::max(deepest, ++m_depth);
        return true;
    }
    bool close()
    {
        --m_depth;
        return true;
    }
    int m_depth = 0;
};

void checkNesting(std::string_view json, int limit)
{
    const int depth = platform::HttpClient::nestingDepth(json, limit);
    require(depth >= 0 && depth <= limit + 1);
    // A larger limit tells the same up to the smaller one.
    const int unlimited = platform::HttpClient::nestingDepth(json, static_cast<int>(json.size()) + 1);
    require(std::min(unlimited, limit + 1) == depth);

    // nlohmann takes a NUL byte for the end of the text; the scan reads on.
    DepthCounter counter;
    if (json.find('\0') == std::string_view::npos && nlohmann::json::sax_parse(json.begin(), json.end(), &counter))
        require(counter.deepest == unlimited);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkUrl(text);
    checkNesting(text, platform::HttpClient::maximumNesting);
    checkNesting(text, size > 0 ? data[0] % 8 : 0);
    return 0;
}
