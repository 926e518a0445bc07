#pragma once

#include <map>
#include <string>

namespace platform {

// The service hosts, the lookup account id, the rates key and the feedback
// address. Defaults come from Configuration.json among the resources; the
// environment variable TARVOLEN_<KEY IN UPPER CASE> overrides each one. A
// service host, default or override, is only taken when ServiceUrl allows it
// (HTTPS, or plain HTTP to a loopback address).
class Configuration {
public:
    static const Configuration& shared();
    // Loads the defaults from a file (a missing or malformed file gives none).
    static Configuration fromFile(const std::string& path);

    std::string value(const std::string& key) const;

    // The override when it is an allowed service address, else the default
    // when that is one, else empty; a refused value is named on the console.
    std::string serviceUrl(const std::string& key) const;

    std::string lookupHost() const { return serviceUrl("lookupHost"); }
    std::string lookupUserId() const { return value("lookupUserId"); }
    std::string ratesHost() const { return serviceUrl("ratesHost"); }
    std::string ratesKey() const { return value("ratesKey"); }
    std::string feedbackAddress() const { return value("feedbackAddress"); }

private:
    static std::string environmentName(const std::string& key);

    std::map<std::string, std::string> m_defaults;
};

} // namespace platform
