#pragma once

#include <map>
#include <string>

namespace platform {

// A failure of the object store: a code, a sentence that says what went wrong,
// and a map of details (the store's path, the engine's own message and code).
class StoreError {
public:
    enum class Code {
        UnknownKey = 1520,             // a record has no attribute of that name
        ValidationValueType = 1550,    // a value of the wrong kind or out of range
        ValidationMissingValue = 1570, // a mandatory attribute has no value
        StoreOpen = 134080,            // the store file cannot be opened or read
        StoreCorrupt = 259,            // the store file is damaged, or no database at all
        IncompatibleStore = 134100,    // the store does not match the data model
        StoreSave = 134030,            // writing the changes failed; nothing was written
        StoreOperation = 134070,       // a fetch failed
        NoStore = 134060,              // no store is loaded
        ModelInvalid = 134140,         // the data model file is missing or malformed
        UnknownEntity = 134150,        // the data model has no entity of that name
    };

    StoreError(Code code, std::string localizedDescription, std::map<std::string, std::string> userInfo = {});

    Code code() const { return m_code; }
    const std::string& localizedDescription() const { return m_localizedDescription; }
    const std::map<std::string, std::string>& userInfo() const { return m_userInfo; }

    // The whole error on one line:
    // Error Domain=TarvolenStoreErrorDomain Code=<n> "<sentence>" UserInfo={key=value, ...}
    std::string description() const;
    // The details alone: ["key": "value", ...], or [:] when there are none.
    std::string userInfoDescription() const;

    static constexpr const char* domain = "TarvolenStoreErrorDomain";

private:
    Code m_code;
    std::string m_localizedDescription;
    std::map<std::string, std::string> m_userInfo;
};

} // namespace platform
