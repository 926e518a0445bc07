#pragma once

#include "app/SettingsModel.h"
#include "platform/core/UrlHandlers.h"
#include "platform/qt/mail/MailComposeViewControllerDelegate.h"
#include "platform/qt/navigation/ViewController.h"

#include <memory>

namespace Ui {
class SettingsVC;
}

// The settings screen: help, clearing the whole lookup history after a
// confirmation, a feedback mail to the makers, the rating request, and back.
// Its texts and rules are SettingsModel's; this class binds them to the form.
class SettingsVC : public platform::ViewController, public platform::MailComposeViewControllerDelegate {
    Q_OBJECT
public:
    explicit SettingsVC(QWidget* parent = nullptr);
    ~SettingsVC() override;

    void loadView() override;
    void viewDidLoad() override;

    // Actions; the sender is ignored.
    void btnBackAction(QObject* sender);
    void btnAboutUs(QObject* sender);
    void btnClearHistory(QObject* sender);
    void btnSendFeedback(QObject* sender);
    void btnRateUs(QObject* sender);

    void mailComposeControllerDidFinishWithResult(platform::MailComposeViewController& controller,
                                                  platform::MailComposeResult result,
                                                  const std::optional<std::string>& error) override;

    // Steps of the screen.
    void showAboutUs();
    void confirmClearHistory();
    void clearHistoryConfirmed();
    void sendFeedback();
    void presentFeedbackMail();

    const SettingsModel& model() const { return m_model; }

    // Where mailto: and web links go (the desktop's applications unless replaced);
    // the help screen opened from here uses the same.
    void setUrlHandlers(std::shared_ptr<platform::UrlHandlers> handlers) { m_urlHandlers = std::move(handlers); }
    const std::shared_ptr<platform::UrlHandlers>& urlHandlers() const { return m_urlHandlers; }

private:
    void showMessage(const SettingsModel::Message& message);

    std::unique_ptr<Ui::SettingsVC> m_ui;
    SettingsModel m_model;
    std::shared_ptr<platform::UrlHandlers> m_urlHandlers;
};
