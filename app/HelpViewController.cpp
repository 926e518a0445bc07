/*
 * Controller for the help screen. loadView builds the form and hands the URL handlers to its web
 * view, viewDidLoad shows the bar and loads the page from the main bundle, and the back button
 * pops the screen off the navigation stack.
 */
#include "app/HelpViewController.h"

#include "app/HelpPage.h"
#include "app/ScreenStack.h"
#include "platform/core/Bundle.h"
#include "platform/qt/DesktopUrlHandlers.h"
#include "platform/qt/navigation/NavigationController.h"
#include "ui_HelpViewController.h"

#include <QUrl>

// Starts with the desktop handlers so links work even if setUrlHandlers is never called.
HelpViewController::HelpViewController(QWidget* parent)
    : platform::ViewController(parent), m_urlHandlers(std::make_shared<platform::DesktopUrlHandlers>())
{
}

HelpViewController::~HelpViewController() = default;

void HelpViewController::loadView()
{
    m_ui = std::make_unique<Ui::HelpViewController>();
    m_ui->setupUi(this);
    webView = m_ui->webView;
    webView->setUrlHandlers(m_urlHandlers);
    connect(m_ui->btnBack, &QPushButton::clicked, this, [this] { btnBackAction(m_ui->btnBack); });
}

void HelpViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    ScreenStack::showBar(*this);
    loadHelpPage();
}

void HelpViewController::setUrlHandlers(std::shared_ptr<platform::UrlHandlers> handlers)
{
    m_urlHandlers = std::move(handlers);
    // Before loadView there is no web view yet, and the stored handlers reach it there.
    if (webView)
        webView->setUrlHandlers(m_urlHandlers);
}

void HelpViewController::btnBackAction(QObject* /*sender*/)
{
    // The bar stays as it is: the settings screen beneath shows it too.
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void HelpViewController::loadHelpPage()
{
    const HelpPage page = HelpPage::load(platform::Bundle::main());
    // A missing page leaves the view untouched; an unreadable one still gets the navigation
    // settings but no content.
    if (page.outcome() == HelpPage::Outcome::Missing)
        return;
    if (page.outcome() == HelpPage::Outcome::Loaded)
        webView->loadHTMLString(QString::fromStdString(page.html()),
                                QUrl::fromLocalFile(QString::fromStdString(page.path().string())));
    webView->setAllowsBackForwardNavigationGestures(true);
    webView->setAllowsLinkPreview(true);
}
