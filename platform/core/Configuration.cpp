/*
 * Holds the string settings of Configuration.json, read once on the first call to shared(). For
 * each key, an environment variable TARVOLEN_<KEY IN CAPITALS> takes precedence over the file.
 * serviceUrl also passes every address through ServiceUrl::isAllowed, and logs the addresses it
 * rejects.
 */
#include "platform/core/Configuration.h"

#include "platform/core/Bundle.h"
#include "platform/core/Console.h"
#include "platform/core/ServiceUrl.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace platform {

const Configuration& Configuration::shared()
{
    // If there is no file, the configuration is empty and every value() is "" unless the
    // environment sets it.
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
    // With exceptions off, malformed JSON gives a discarded value, which is not an object, so
    // parsing never throws here.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        Console::log("Configuration file is not a JSON object: " + path);
        return config;
    }
    // Only string values are kept; numbers, booleans and nested objects are dropped.
    for (const auto& [key, v] : json.items())
        if (v.is_string())
            config.m_defaults[key] = v.get<std::string>();
    return config;
}

std::string Configuration::environmentName(const std::string& key)
{
    std::string env = "TARVOLEN_" + key;
    // The cast to unsigned char keeps toupper defined for bytes above 127. For example, "apiBase"
    // becomes "TARVOLEN_APIBASE".
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return std::toupper(c); });
    return env;
}

std::string Configuration::value(const std::string& key) const
{
    // A variable that is set but empty still wins, and gives "".
    if (const char* v = std::getenv(environmentName(key).c_str()))
        return v;
    auto it = m_defaults.find(key);
    return it == m_defaults.end() ? std::string() : it->second;
}

std::string Configuration::serviceUrl(const std::string& key) const
{
    const auto fallback = m_defaults.find(key);
    // A rejected environment address is only logged, and the file's value is tried next.
    if (const char* v = std::getenv(environmentName(key).c_str())) {
        if (ServiceUrl::isAllowed(v))
            return v;
        Console::log(environmentName(key) +
                     " is not a service address (HTTPS, or plain HTTP to a loopback address); it is ignored");
    }
    if (fallback == m_defaults.end())
        return {};
    // The file's value must pass the same check; otherwise the result is empty.
    if (ServiceUrl::isAllowed(fallback->second))
        return fallback->second;
    Console::log("The configured " + key + " is not a service address (HTTPS, or plain HTTP to a loopback address)");
    return {};
}

} // namespace platform
