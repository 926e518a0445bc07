#include "platform/core/Configuration.h"

#include "platform/core/Bundle.h"
#include "platform/core/Console.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace platform {

namespace {
// A dotted IPv4 address in 127.0.0.0/8: four numbers of at most three digits.
bool isLoopbackIPv4(const std::string& host)
{
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::string part = host.substr(start, end - start);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit) ||
            std::stoi(part) > 255)
            return false;
        if (parts == 0 && part != "127")
            return false;
        ++parts;
        start = end + 1;
    }
    return parts == 4;
}
} // namespace

const Configuration& Configuration::shared()
{
    static const Configuration config = [] {
        auto path = Bundle::main().pathForResource("Configuration", "json");
        return path ? fromFile(path->string()) : Configuration();
    }();
    return config;
}

Configuration Configuration::fromFile(const std::string& path)
{
    Configuration config;
    std::ifstream in(path);
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        Console::log("Configuration file is not a JSON object: " + path);
        return config;
    }
    for (const auto& [key, v] : json.items())
        if (v.is_string())
            config.m_defaults[key] = v.get<std::string>();
    return config;
}

std::string Configuration::value(const std::string& key) const
{
    std::string env = "TARVOLEN_" + key;
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return std::toupper(c); });
    if (const char* v = std::getenv(env.c_str()))
        return v;
    auto it = m_defaults.find(key);
    return it == m_defaults.end() ? std::string() : it->second;
}

bool Configuration::isAllowedServiceUrl(const std::string& url)
{
    auto lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.rfind("https://", 0) == 0)
        return lower.size() > 8;
    if (lower.rfind("http://", 0) != 0)
        return false;
    std::string host = lower.substr(7);
    host = host.substr(0, host.find_first_of("/?#"));
    if (auto at = host.rfind('@'); at != std::string::npos)
        host = host.substr(at + 1);
    if (!host.empty() && host.front() == '[')
        return host.rfind("[::1]", 0) == 0;
    host = host.substr(0, host.find(':'));
    return host == "localhost" || isLoopbackIPv4(host);
}

} // namespace platform
