#include "app/SettingsVC.h"

#include "app/DeleteAllRezOdevis.h"
#include "app/HelpViewController.h"
#include "app/SharedColors.h"
#include "cards/ScreenOperations.h"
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

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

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
    m_ui = std::make_unique<Ui::SettingsVC>();
    m_ui->setupUi(this);
    connect(m_ui->btnBack, &QPushButton::clicked, this, [this] { btnBackAction(m_ui->btnBack); });
    connect(m_ui->btnAboutUs, &QPushButton::clicked, this, [this] { btnAboutUs(m_ui->btnAboutUs); });
    connect(m_ui->btnClearHistory, &QPushButton::clicked, this, [this] { btnClearHistory(m_ui->btnClearHistory); });
    connect(m_ui->btnSendFeedback, &QPushButton::clicked, this, [this] { btnSendFeedback(m_ui->btnSendFeedback); });
    connect(m_ui->btnRateUs, &QPushButton::clicked, this, [this] { btnRateUs(m_ui->btnRateUs); });
    applyStyle();
}

void SettingsVC::applyStyle()
{
    const QColor ink = SharedColors::textColorHome().value_or(palette().color(QPalette::WindowText));
    const QColor background = SharedColors::bgColor().value_or(palette().color(QPalette::Window));
    const QColor danger = namedColor(QStringLiteral("redColor")).value_or(ink);
    setBackgroundColor(background);
    m_ui->lblHeading->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(ink.name()));
    m_ui->viewOptions->setAutoFillBackground(true);
    m_ui->viewOptions->setBackgroundRole(QPalette::Base);
    m_ui->viewOptions->setStyleSheet(
        QStringLiteral("#viewOptions { border-radius: 14px; background: palette(base); }"));
    const QString row = QStringLiteral("QPushButton { color: %1; font-size: 17px; text-align: left; padding: 0 18px; "
                                       "border: none; background: transparent; }"
                                       "QPushButton:pressed { background: palette(midlight); }");
    for (QPushButton* b : {m_ui->btnAboutUs, m_ui->btnSendFeedback, m_ui->btnRateUs})
        b->setStyleSheet(row.arg(ink.name()));
    m_ui->btnClearHistory->setStyleSheet(row.arg(danger.name()));
    for (QFrame* line : {m_ui->lineOptions1, m_ui->lineOptions2, m_ui->lineOptions3})
        line->setStyleSheet(QStringLiteral("color: %1;").arg(background.name()));
    m_ui->btnBack->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 17px; font-weight: 600; "
                                                "border: 2px solid %2; border-radius: 14px; background: "
                                                "transparent; } QPushButton:pressed { background: palette(base); }")
                                     .arg(ink.name(), ink.name()));
}

void SettingsVC::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    if (auto* nav = navigationController()) {
        nav->setNavigationBarHidden(false);
        // An empty image: no hairline under the bar.
        nav->navigationBar()->setShadowImage(QImage());
    }
}

void SettingsVC::btnBackAction(QObject* /*sender*/)
{
    if (auto* nav = navigationController()) {
        nav->popViewControllerAnimated(true);
        nav->setNavigationBarHidden(true);
    }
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
    auto board = platform::Storyboard::storyboardWithName(QStringLiteral("Main"));
    if (!board)
        return;
    platform::ViewController* created = board->instantiateViewControllerWithIdentifier(QStringLiteral("helpVC"));
    auto* help = qobject_cast<HelpViewController*>(created);
    if (!help) {
        // An interface file that names another class for the scene shows nothing.
        if (created)
            created->deleteLater();
        return;
    }
    help->setUrlHandlers(m_urlHandlers);
    if (auto* nav = navigationController())
        nav->pushViewController(help, true);
    else
        help->deleteLater();
}

void SettingsVC::confirmClearHistory()
{
    const auto sheet = SettingsModel::clearHistoryConfirmation();
    auto* alert = new platform::AlertController(text(sheet.title), text(sheet.message),
                                                platform::AlertController::Style::ActionSheet);
    alert->addAction({text(sheet.cancelTitle), platform::AlertAction::Style::Cancel, {}});
    QPointer<SettingsVC> self = this;
    alert->addAction({text(sheet.destructiveTitle), platform::AlertAction::Style::Destructive, [self] {
                          if (self)
                              self->clearHistoryConfirmed();
                      }});
    alert->present(this, true);
}

void SettingsVC::clearHistoryConfirmed()
{
    if (auto message = SettingsModel::messageAfterClearing(deleteAllRezOdevis()))
        showMessage(*message);
}

void SettingsVC::sendFeedback()
{
    const bool canSend = m_urlHandlers && platform::MailComposeViewController::canSendMail(*m_urlHandlers);
    switch (SettingsModel::feedbackRoute(canSend)) {
    case SettingsModel::FeedbackRoute::ComposeMail:
        presentFeedbackMail();
        break;
    case SettingsModel::FeedbackRoute::ExplainNoMail:
        platform::Console::log(SettingsModel::kMailUnavailableLine);
        showMessage(m_model.mailUnavailableMessage());
        break;
    }
}

void SettingsVC::presentFeedbackMail()
{
    const platform::MailMessage mail = m_model.feedbackMail();
    auto* composer = new platform::MailComposeViewController(m_urlHandlers);
    composer->setMailComposeDelegate(this);
    composer->setToRecipients(mail.toRecipients);
    composer->setSubject(mail.subject);
    presentViewController(composer, true);
}

void SettingsVC::mailComposeControllerDidFinishWithResult(platform::MailComposeViewController& /*controller*/,
                                                          platform::MailComposeResult /*result*/,
                                                          const std::optional<std::string>& /*error*/)
{
    dismissViewControllerAnimated(true);
}

void SettingsVC::showMessage(const SettingsModel::Message& message)
{
    ScreenOperations::showAlert(*this, text(message.title), text(message.message), text(message.actionTitle));
}
