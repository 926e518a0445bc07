/*
 * Builds and drives the mail compose sheet. The setters store recipients, subject and body in
 * m_message, and once loadView has created the widgets they also copy the values into the fields,
 * so they may be called before or after the form exists. message() lays what the user typed in the
 * subject and body fields over the stored values. Send and Cancel both end in finish, which marks
 * the sheet as done and tells the delegate the result. Send reports Sent only when the URL
 * handlers accept the mailto link, and Failed otherwise.
 */
#include "platform/qt/mail/MailComposeViewController.h"

#include "platform/qt/mail/MailComposeViewControllerDelegate.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

namespace {

// Joins the addresses with a comma and a space, e.g. {"a@x", "b@y"} gives "a@x, b@y"; an empty
// list gives an empty string.
QString joined(const std::vector<std::string>& recipients)
{
    QStringList parts;
    for (const auto& r : recipients)
        parts << QString::fromStdString(r);
    return parts.join(QStringLiteral(", "));
}

// Each call makes a new line widget, because the form places three of them and a widget can sit in
// only one spot of a layout.
QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

} // namespace

MailComposeViewController::MailComposeViewController(std::shared_ptr<UrlHandlers> handlers, QWidget* parent)
    : ViewController(parent), m_handlers(std::move(handlers))
{
    // The title set here becomes the bold heading when loadView runs.
    setModalPresentationStyle(PresentationStyle::PageSheet);
    setSheetDetents({SheetDetent::Large});
    setTitle(QStringLiteral("New Message"));
}

MailComposeViewController::~MailComposeViewController() = default;

bool MailComposeViewController::canSendMail(const UrlHandlers& handlers)
{
    // Only checks that some handler is registered for the mailto scheme.
    return handlers.hasHandlerForScheme("mailto");
}

void MailComposeViewController::setToRecipients(std::vector<std::string> recipients)
{
    m_message.toRecipients = std::move(recipients);
    // The field stays null until loadView runs, so an earlier value waits in m_message and
    // loadView shows it.
    if (m_to)
        m_to->setText(joined(m_message.toRecipients));
}

void MailComposeViewController::setSubject(const std::string& subject)
{
    m_message.subject = subject;
    if (m_subject)
        m_subject->setText(QString::fromStdString(subject));
}

void MailComposeViewController::setMessageBody(const std::string& body)
{
    m_message.body = body;
    if (m_body)
        m_body->setPlainText(QString::fromStdString(body));
}

// Recipients always come from m_message because the To label cannot be edited. Subject and body
// come from the fields once they exist, so the user's edits win over the setters' values.
MailMessage MailComposeViewController::message() const
{
    MailMessage current = m_message;
    if (m_subject)
        current.subject = m_subject->text().toStdString();
    if (m_body)
        current.body = m_body->toPlainText().toStdString();
    return current;
}

void MailComposeViewController::loadView()
{
    setObjectName(QStringLiteral("mailComposeSheet"));
    setBackgroundRole(QPalette::Base);
    QFont sheetFont = font();
    sheetFont.setPixelSize(15);
    setFont(sheetFont);

    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("mailCancelButton"));
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);

    auto* heading = new QLabel(title(), this);
    heading->setObjectName(QStringLiteral("mailTitle"));
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPixelSize(17);
    heading->setFont(headingFont);

    m_send = new QPushButton(QStringLiteral("Send"), this);
    m_send->setObjectName(QStringLiteral("mailSendButton"));
    m_send->setAccessibleName(QStringLiteral("Send"));
    m_send->setFlat(true);
    m_send->setDefault(true);
    m_send->setCursor(Qt::PointingHandCursor);
    QFont sendFont = m_send->font();
    sendFont.setBold(true);
    m_send->setFont(sendFont);

    auto* toCaption = new QLabel(QStringLiteral("To:"), this);
    toCaption->setForegroundRole(QPalette::PlaceholderText);
    m_to = new QLabel(joined(m_message.toRecipients), this);
    m_to->setObjectName(QStringLiteral("mailToField"));
    m_to->setAccessibleName(QStringLiteral("To"));
    m_to->setTextInteractionFlags(Qt::TextSelectableByMouse);
    toCaption->setBuddy(m_to);

    auto* subjectCaption = new QLabel(QStringLiteral("Subject:"), this);
    subjectCaption->setForegroundRole(QPalette::PlaceholderText);
    m_subject = new QLineEdit(QString::fromStdString(m_message.subject), this);
    m_subject->setObjectName(QStringLiteral("mailSubjectField"));
    m_subject->setAccessibleName(QStringLiteral("Subject"));
    m_subject->setFrame(false);
    m_subject->setTextMargins(0, 0, 0, 0);
    // The zero margins, missing frame and transparent background line the subject text up with the
    // To text.
    m_subject->setStyleSheet(QStringLiteral("QLineEdit { padding: 0; background: transparent; }"));
    subjectCaption->setBuddy(m_subject);

    m_body = new QPlainTextEdit(this);
    m_body->setObjectName(QStringLiteral("mailBodyField"));
    m_body->setAccessibleName(QStringLiteral("Message"));
    m_body->setPlainText(QString::fromStdString(m_message.body));
    m_body->setFrameShape(QFrame::NoFrame);

    auto* header = new QHBoxLayout;
    header->addWidget(m_cancel);
    header->addWidget(heading, 1);
    header->addWidget(m_send);

    // Captions go in column 0 and values in column 1; rows 1 and 3 hold separators that span both
    // columns.
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(toCaption, 0, 0);
    fields->addWidget(m_to, 0, 1);
    fields->addWidget(separator(this), 1, 0, 1, 2);
    fields->addWidget(subjectCaption, 2, 0);
    fields->addWidget(m_subject, 2, 1);
    fields->addWidget(separator(this), 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(10);
    layout->addLayout(header);
    layout->addWidget(separator(this));
    layout->addLayout(fields);
    // The stretch of 1 gives all spare height to the body.
    layout->addWidget(m_body, 1);

    // With this sheet as the context object, the connections end when the sheet is destroyed.
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
}

void MailComposeViewController::send()
{
    if (m_finished)
        return;
    // If there are no handlers, or openURL refuses the link, the result is Failed with a message.
    // Sent only means the link was handed over.
    const bool handed = m_handlers && m_handlers->openURL(message().mailtoURL());
    if (handed)
        finish(MailComposeResult::Sent, std::nullopt);
    else
        finish(MailComposeResult::Failed, std::string("The desktop's mail application did not take the message."));
}

void MailComposeViewController::cancel()
{
    if (m_finished)
        return;
    finish(MailComposeResult::Cancelled, std::nullopt);
}

// Does not dismiss the sheet. Without a delegate the sheet stays open, but send and cancel return
// at once from then on.
void MailComposeViewController::finish(MailComposeResult result, const std::optional<std::string>& error)
{
    // One answer per sheet, even when a second tap arrives while it slides away.
    m_finished = true;
    if (m_delegate)
        m_delegate->mailComposeControllerDidFinishWithResult(*this, result, error);
}

} // namespace platform
