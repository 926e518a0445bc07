#pragma once

#include "platform/core/UrlHandlers.h"
#include "platform/qt/navigation/ViewController.h"
#include "platform/qt/views/WebView.h"

#include <QPointer>

#include <memory>

namespace Ui {
class HelpViewController;
}

// The help screen: the help page among the resources, shown in a web view
// with its own location as base, so its links and images resolve beside it.
class HelpViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HelpViewController(QWidget* parent = nullptr);
    ~HelpViewController() override;

    QPointer<platform::WebView> webView;

    void loadView() override;
    void viewDidLoad() override;

    void btnBackAction(QObject* sender);
    void loadHelpPage();

    // Where links to other sites go: the desktop's browser unless replaced.
    void setUrlHandlers(std::shared_ptr<platform::UrlHandlers> handlers);

private:
    std::unique_ptr<Ui::HelpViewController> m_ui;
    std::shared_ptr<platform::UrlHandlers> m_urlHandlers;
};
