#pragma once

#include <map>
#include <string>

namespace platform {

// The service hosts, the lookup account id, the rates key and the feedback
// address. Defaults come from Configuration.json among the resources; the
// environment variable TARVOLEN_<KEY IN UPPER CASE> overrides each one.
class Configuration {
public:
    static const Configuration& shared();
    // Loads the defaults from a file (a missing or malformed file gives none).
    static Configuration fromFile(const std::string& path);

    std::string value(const std::string& key) const;

    std::string lookupHost() const { return value("lookupHost"); }
    std::string lookupUserId() const { return value("lookupUserId"); }
    std::string ratesHost() const { return value("ratesHost"); }
    std::string ratesKey() const { return value("ratesKey"); }
    std::string feedbackAddress() const { return value("feedbackAddress"); }

    // HTTPS anywhere; plain HTTP only to this machine (tests run local servers).
    static bool isAllowedServiceUrl(const std::string& url);

private:
    std::map<std::string, std::string> m_defaults;
};

} // namespace platform
