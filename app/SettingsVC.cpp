/*
 * Drives the settings screen. loadView builds the form and sends each button's click to its
 * action, and each action hands off to a step that takes its texts and choices from the
 * SettingsModel built from the configured feedback address. Clearing history goes through a
 * destructive action sheet before deleteAllRezOdevis runs. Feedback either presents a mail
 * composer with this screen as its delegate, or logs a line and shows the address in a message.
 * The URL handlers held here are passed to both the help screen and the composer.
 */
#include "app/SettingsVC.h"

#include "app/AlertForm.h"
#include "app/DeleteAllRezOdevis.h"
#include "app/HelpViewController.h"
#include "app/ScreenStack.h"
#include "platform/core/Configuration.h"
#include "platform/core/Console.h"
#include "platform/core/ReviewPrompt.h"
#include "platform/core/Services.h"
#include "platform/qt/DesktopUrlHandlers.h"
#include "platform/qt/Storyboard.h"
#include "platform/qt/mail/MailComposeViewController.h"
#include "platform/qt/navigation/NavigationController.h"
#include "platform/qt/overlays/AlertController.h"
#include "ui_SettingsVC.h"

#include <QPointer>

namespace {

// Converts the model's std::string texts to QString for the alerts and the form.
QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// The model copies the feedback address from the shared configuration once, at construction. The
// URL handlers are the desktop ones until setUrlHandlers replaces them.
SettingsVC::SettingsVC(QWidget* parent)
    : platform::ViewController(parent), m_model(platform::Configuration::shared().feedbackAddress()),
      m_urlHandlers(std::make_shared<platform::DesktopUrlHandlers>())
{
}

SettingsVC::~SettingsVC()
{
    // A compose sheet still up must not report to a screen that has gone.
    if (auto* composer = qobject_cast<platform::MailComposeViewController*>(presentedViewController()))
        composer->setMailComposeDelegate(nullptr);
}

void SettingsVC::loadView()
{
    // The form is made here, not in the constructor, so m_ui stays null until loadView runs. The
    // click lambdas below read m_ui when they fire.
    m_ui = std::make_unique<Ui::SettingsVC>();
    m_ui->setupUi(this);
    connect(m_ui->btnBack, &QPushButton::clicked, this, [this] { btnBackAction(m_ui->btnBack); });
    connect(m_ui->btnAboutUs, &QPushButton::clicked, this, [this] { btnAboutUs(m_ui->btnAboutUs); });
    connect(m_ui->btnClearHistory, &QPushButton::clicked, this, [this] { btnClearHistory(m_ui->btnClearHistory); });
    connect(m_ui->btnSendFeedback, &QPushButton::clicked, this, [this] { btnSendFeedback(m_ui->btnSendFeedback); });
    connect(m_ui->btnRateUs, &QPushButton::clicked, this, [this] { btnRateUs(m_ui->btnRateUs); });
}

void SettingsVC::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // The bar is shown on arrival; btnBackAction hides it again when leaving.
    ScreenStack::showBar(*this);
    // The bar's back control leaves as this screen's own does, hiding the bar.
    setNavigationBackAction([this] { btnBackAction(nullptr); });
}

void SettingsVC::btnBackAction(QObject* /*sender*/)
{
    ScreenStack::popAndHideBar(*this);
}

void SettingsVC::btnAboutUs(QObject* /*sender*/)
{
    showAboutUs();
}

void SettingsVC::btnClearHistory(QObject* /*sender*/)
{
    confirmClearHistory();
}

void SettingsVC::btnSendFeedback(QObject* /*sender*/)
{
    sendFeedback();
}

void SettingsVC::btnRateUs(QObject* /*sender*/)
{
    // Whether a prompt appears is the review service's decision, never this screen's.
    platform::Services::current().reviewPrompt().requestReview();
}

void SettingsVC::showAboutUs()
{
    // Handlers are only set when the help screen was created, so that screen opens links through
    // the same handlers as this one.
    auto* help = ScreenStack::instantiate<HelpViewController>(QStringLiteral("helpVC"));
    if (help)
        help->setUrlHandlers(m_urlHandlers);
    ScreenStack::push(help, *this);
}

void SettingsVC::confirmClearHistory()
{
    const auto sheet = SettingsModel::clearHistoryConfirmation();
    auto* alert = new platform::AlertController(text(sheet.title), text(sheet.message),
                                                platform::AlertController::Style::ActionSheet);
    // Cancel has no handler, so dismissing the sheet leaves the history untouched.
    alert->addAction({text(sheet.cancelTitle), platform::AlertAction::Style::Cancel, {}});
    // The sheet can outlive this screen. For that reason the destructive action holds a guarded
    // pointer and does nothing once the screen is destroyed.
    QPointer<SettingsVC> self = this;
    alert->addAction({text(sheet.destructiveTitle), platform::AlertAction::Style::Destructive, [self] {
                          if (self)
                              self->clearHistoryConfirmed();
                      }});
    alert->present(this, true);
}

void SettingsVC::clearHistoryConfirmed()
{
    // deleteAllRezOdevis's result picks the outcome: on success the deletion message is shown, and
    // on failure messageAfterClearing returns nothing, so no alert appears.
    if (auto message = SettingsModel::messageAfterClearing(deleteAllRezOdevis()))
        showMessage(*message);
}

void SettingsVC::sendFeedback()
{
    // Without URL handlers mail counts as unavailable, and canSendMail is never reached with a
    // null pointer.
    const bool canSend = m_urlHandlers && platform::MailComposeViewController::canSendMail(*m_urlHandlers);
    switch (SettingsModel::feedbackRoute(canSend)) {
    case SettingsModel::FeedbackRoute::ComposeMail:
        presentFeedbackMail();
        break;
    case SettingsModel::FeedbackRoute::ExplainNoMail:
        // The console line is written before the message that gives the user the feedback address
        // instead.
        platform::Console::log(SettingsModel::kMailUnavailableLine);
        showMessage(m_model.mailUnavailableMessage());
        break;
    }
}

void SettingsVC::presentFeedbackMail()
{
    const platform::MailMessage mail = m_model.feedbackMail();
    auto* composer = new platform::MailComposeViewController(m_urlHandlers);
    // Being the delegate lets this screen dismiss the composer when it finishes; the destructor
    // clears this link if the composer is still up.
    composer->setMailComposeDelegate(this);
    composer->setToRecipients(mail.toRecipients);
    composer->setSubject(mail.subject);
    presentViewController(composer, true);
}

void SettingsVC::mailComposeControllerDidFinishWithResult(platform::MailComposeViewController& /*controller*/,
                                                          platform::MailComposeResult /*result*/,
                                                          const std::optional<std::string>& /*error*/)
{
    // Every result, whether sent, cancelled or failed, only dismisses the composer; the error is
    // not shown.
    dismissViewControllerAnimated(true);
}

void SettingsVC::showMessage(const SettingsModel::Message& message)
{
    // Every one-button message goes through the shared alert form, with this screen as host.
    AlertForm::showAlert(*this, text(message.title), text(message.message), text(message.actionTitle));
}
