/*
 * Shows local HTML in a QTextBrowser with its own link handling, an in-memory page store and an
 * optional back/forward strip. loadHTMLString files the text under its page URL. loadResource
 * answers from that store first, then falls back to relative, local or qrc resources and refuses
 * anything else. Clicked links are resolved against the current source. Local ones open in place
 * when stored or present on disk; others go to m_handlers->openURL when handlers are set. Back and
 * forward come from Alt+Left/Right, the Back and Forward keys and mouse buttons, all gated by
 * setAllowsBackForwardNavigationGestures, and from the strip's buttons, which are shown only while
 * it is allowed.
 */
#include "platform/qt/views/WebView.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextDocument>
#include <QToolButton>

namespace platform {

namespace {

QUrl pageOf(const QUrl& url)
{
    // Fragments are dropped so page.html#a and page.html#b share one stored page.
    return url.adjusted(QUrl::RemoveFragment);
}

QToolButton* stripButton(const QString& text, const QString& name, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    // Starts disabled; the browser's backwardAvailable and forwardAvailable signals switch it on.
    button->setEnabled(false);
    button->setCursor(Qt::PointingHandCursor);
    QFont f = button->font();
    f.setPointSizeF(12);
    button->setFont(f);
    return button;
}

} // namespace

WebView::WebView(QWidget* parent) : QTextBrowser(parent)
{
    // Links are followed here, so that only local pages ever open inside.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->setDocumentMargin(14);
    connect(this, &QTextBrowser::anchorClicked, this, &WebView::followLink);
    // qOverload picks the QUrl form of highlighted for the link preview.
    connect(this, qOverload<const QUrl&>(&QTextBrowser::highlighted), this, &WebView::showLinkPreview);

    // The strip is a child of the browser, placed by layoutStrip over the viewport's bottom
    // margin, not by a layout.
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("webNavigationStrip"));
    m_strip->setAutoFillBackground(true);
    m_strip->setBackgroundRole(QPalette::Window);
    m_previous = stripButton(QStringLiteral("\u2039 Previous Page"), QStringLiteral("Previous Page"),
                             QStringLiteral("webPreviousPageButton"), m_strip);
    m_next = stripButton(QStringLiteral("Next Page \u203A"), QStringLiteral("Next Page"),
                         QStringLiteral("webNextPageButton"), m_strip);
    auto* layout = new QHBoxLayout(m_strip);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->addWidget(m_previous);
    layout->addStretch(1);
    layout->addWidget(m_next);
    // Stays hidden until back and forward navigation is allowed.
    m_strip->hide();
    connect(m_previous, &QToolButton::clicked, this, &QTextBrowser::backward);
    connect(m_next, &QToolButton::clicked, this, &QTextBrowser::forward);
    connect(this, &QTextBrowser::backwardAvailable, m_previous, &QToolButton::setEnabled);
    connect(this, &QTextBrowser::forwardAvailable, m_next, &QToolButton::setEnabled);
}

WebView::~WebView() = default;

void WebView::loadHTMLString(const QString& html, const QUrl& baseURL)
{
    // The text stands for the page at its base URL: loading that URL answers
    // the text (loadResource), so relative references and the history work
    // as they would for the file itself, and going back to it shows it again.
    m_pages.insert(pageOf(baseURL), html);
    // The explicit HtmlResource type makes the load ask loadResource for HTML, which m_pages
    // answers.
    setSource(baseURL, QTextDocument::HtmlResource);
}

void WebView::followLink(const QUrl& link)
{
    const QUrl target = link.isRelative() ? source().resolved(link) : link;
    if (!target.isValid())
        return;
    if (target.isLocalFile()) {
        // A page that is not there keeps the shown one rather than a blank.
        if (m_pages.contains(pageOf(target)) || QFileInfo(target.toLocalFile()).isFile())
            setSource(target);
        return;
    }
    if (m_handlers)
        m_handlers->openURL(target.toString(QUrl::FullyEncoded).toStdString());
}

QVariant WebView::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::HtmlResource) {
        // Looked up without the fragment, under the same key loadHTMLString stored it.
        auto page = m_pages.constFind(pageOf(name));
        if (page != m_pages.cend())
            return *page;
    }
    // Only local files are read; nothing is fetched from the network.
    if (!name.isRelative() && !name.isLocalFile() && name.scheme() != QLatin1String("qrc"))
        return {};
    return QTextBrowser::loadResource(type, name);
}

void WebView::setAllowsBackForwardNavigationGestures(bool allows)
{
    m_backForward = allows;
    m_strip->setVisible(allows);
    // The viewport gives up the strip's height at the bottom so text never runs beneath it.
    setViewportMargins(0, 0, 0, allows ? kNavigationStripHeight : 0);
    layoutStrip();
}

void WebView::setAllowsLinkPreview(bool allows)
{
    m_linkPreview = allows;
    // Clearing the tooltip also drops a preview already set.
    if (!allows)
        viewport()->setToolTip(QString());
}

void WebView::showLinkPreview(const QUrl& link)
{
    if (!m_linkPreview)
        return;
    const QUrl target = link.isRelative() ? source().resolved(link) : link;
    // Leaving a link highlights an empty URL, which clears the preview.
    viewport()->setToolTip(link.isEmpty() ? QString() : target.toDisplayString());
}

void WebView::keyPressEvent(QKeyEvent* event)
{
    // Alt+Left/Right and the dedicated Back and Forward keys count as history keys.
    const bool historyKey =
        (event->modifiers() & Qt::AltModifier) && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right);
    if (historyKey || event->key() == Qt::Key_Back || event->key() == Qt::Key_Forward) {
        if (m_backForward) {
            if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Back)
                backward();
            else
                forward();
        }
        // Accepted even while navigation is off, so these keys never reach the base class.
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void WebView::mousePressEvent(QMouseEvent* event)
{
    // A mouse's side buttons are handled the same way: they act only when allowed and are always
    // swallowed.
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        if (m_backForward)
            event->button() == Qt::BackButton ? backward() : forward();
        event->accept();
        return;
    }
    QTextBrowser::mousePressEvent(event);
}

void WebView::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    // The strip sits outside any layout, so each resize must place it again.
    layoutStrip();
}

void WebView::layoutStrip()
{
    const QRect inside = contentsRect();
    // With the contents spanning y 0 to 399 and a strip 30 high, the strip covers y 370 to 399.
    m_strip->setGeometry(inside.left(), inside.bottom() + 1 - kNavigationStripHeight, inside.width(),
                         kNavigationStripHeight);
    // Raised so it paints above the viewport, its sibling under the same parent.
    m_strip->raise();
}

} // namespace platform
