#pragma once

#include "platform/core/UrlHandlers.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>

#include <memory>

namespace platform {

// A rich-text view of local HTML pages with its own history, standing in for
// the platform's web view. A page given as text is shown as if it had been
// read from its base URL, so its relative links and images resolve against
// that location. Links to local files open inside the view and join its
// history; every other link (a web site, a mail address) goes to the desktop's
// own application and never opens inside.
class WebView : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    void loadHTMLString(const QString& html, const QUrl& baseURL);
    QUrl url() const { return source(); }

    // Going back and forward through the pages followed: previous and next
    // controls under the page, Alt+Left and Alt+Right, the mouse's own back
    // and forward buttons. Off until turned on.
    bool allowsBackForwardNavigationGestures() const { return m_backForward; }
    void setAllowsBackForwardNavigationGestures(bool allows);
    // Hovering a link shows where it leads. Off until turned on.
    bool allowsLinkPreview() const { return m_linkPreview; }
    void setAllowsLinkPreview(bool allows);

    // Where links to other places are handed; without handlers they open nowhere.
    void setUrlHandlers(std::shared_ptr<UrlHandlers> handlers) { m_handlers = std::move(handlers); }
    const std::shared_ptr<UrlHandlers>& urlHandlers() const { return m_handlers; }

    // Follows a link of the shown page as a click on it does.
    void followLink(const QUrl& link);

    QToolButton* previousPageButton() const { return m_previous; }
    QToolButton* nextPageButton() const { return m_next; }

    static constexpr int kNavigationStripHeight = 40;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutStrip();
    void showLinkPreview(const QUrl& link);

    QHash<QUrl, QString> m_pages;
    std::shared_ptr<UrlHandlers> m_handlers;
    bool m_backForward = false;
    bool m_linkPreview = false;
    QWidget* m_strip = nullptr;
    QPointer<QToolButton> m_previous;
    QPointer<QToolButton> m_next;
};

} // namespace platform
