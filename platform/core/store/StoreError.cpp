/*
 * Builds a store error and renders it as text in two forms: description() puts the domain, numeric
 * code, sentence and details on one line, and userInfoDescription() lists only the details. Both
 * walk the details map in its key order, so equal errors print identically.
 */
#include "platform/core/store/StoreError.h"

#include <utility>

namespace platform {

StoreError::StoreError(Code code, std::string localizedDescription, std::map<std::string, std::string> userInfo)
    : m_code(code), m_localizedDescription(std::move(localizedDescription)), m_userInfo(std::move(userInfo))
{
}

std::string StoreError::description() const
{
    std::string text = std::string("Error Domain=") + domain + " Code=" + std::to_string(static_cast<int>(m_code)) +
                       " \"" + m_localizedDescription + "\" UserInfo={";
    // The flag keeps the separator out before the first pair; with no details the line ends in
    // UserInfo={}.
    bool first = true;
    for (const auto& [key, value] : m_userInfo) {
        if (!first)
            text += ", ";
        first = false;
        text += key + "=" + value;
    }
    return text + "}";
}

std::string StoreError::userInfoDescription() const
{
    if (m_userInfo.empty())
        return "[:]";
    std::string text = "[";
    bool first = true;
    for (const auto& [key, value] : m_userInfo) {
        if (!first)
            text += ", ";
        first = false;
        text += "\"" + key + "\": \"" + value + "\"";
    }
    return text + "]";
}

} // namespace platform
