#pragma once

#include "platform/core/MailMessage.h"
#include "platform/core/UrlHandlers.h"
#include "platform/qt/mail/MailComposeViewControllerDelegate.h"
#include "platform/qt/navigation/ViewController.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A sheet for writing one mail: the recipients (fixed), the subject and the
// text, with Cancel and Send. Send hands the mail to the desktop's mail
// application as a mailto: link; the desktop application then sends it. The
// sheet never dismisses itself: its delegate does, once told how it ended.
class MailComposeViewController : public ViewController {
    Q_OBJECT
public:
    explicit MailComposeViewController(std::shared_ptr<UrlHandlers> handlers, QWidget* parent = nullptr);
    ~MailComposeViewController() override;

    // Mail can be sent when the desktop has an application for mailto: links.
    static bool canSendMail(const UrlHandlers& handlers);

    void setMailComposeDelegate(MailComposeViewControllerDelegate* delegate) { m_delegate = delegate; }
    MailComposeViewControllerDelegate* mailComposeDelegate() const { return m_delegate; }

    void setToRecipients(std::vector<std::string> recipients);
    void setSubject(const std::string& subject);
    void setMessageBody(const std::string& body);

    // The mail as the sheet shows it now, with what the user has typed.
    MailMessage message() const;

    // The sheet's two choices, as the user makes them.
    void send();
    void cancel();

    void loadView() override;

    QPushButton* sendButton() const { return m_send; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* recipientsLabel() const { return m_to; }
    QLineEdit* subjectField() const { return m_subject; }
    QPlainTextEdit* bodyField() const { return m_body; }

private:
    void finish(MailComposeResult result, const std::optional<std::string>& error);

    std::shared_ptr<UrlHandlers> m_handlers;
    MailComposeViewControllerDelegate* m_delegate = nullptr;
    MailMessage m_message;
    bool m_finished = false;
    QPointer<QPushButton> m_cancel;
    QPointer<QPushButton> m_send;
    QPointer<QLabel> m_to;
    QPointer<QLineEdit> m_subject;
    QPointer<QPlainTextEdit> m_body;
};

} // namespace platform
