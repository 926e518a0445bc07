/*
 * Answers link-handler questions from the desktop's MIME associations and opens links through Qt.
 */
#include "platform/qt/DesktopUrlHandlers.h"

#include "platform/core/MimeAssociations.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool DesktopUrlHandlers::hasHandlerForScheme(const std::string& scheme) const
{
    // The associations are read from the environment's folders on each call, so a handler
    // installed later is found.
    return MimeAssociations(MimeAssociations::foldersFromEnvironment()).hasApplicationFor("x-scheme-handler/" + scheme);
}

bool DesktopUrlHandlers::openURL(const std::string& url)
{
    // Strict parsing: a malformed encoded link returns false without asking the desktop.
    const QUrl link = QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::StrictMode);
    if (!link.isValid())
        return false;
    return QDesktopServices::openUrl(link);
}

} // namespace platform
