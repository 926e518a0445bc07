/*
 * Adapts HomeViewController to the LookupScreen interface that a card lookup calls: each method
 * converts its std::string arguments to QString and forwards them to the screen or to
 * ScreenOperations. The screen is held through a QPointer, which turns null when the screen is
 * destroyed or detach runs, and every method checks it first.
 */
#include "cards/HomeLookupScreen.h"

#include "cards/HomeViewController.h"
#include "cards/ScreenOperations.h"
#include "platform/qt/overlays/ProgressHUD.h"

namespace {

QString qtext(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

HomeLookupScreen::HomeLookupScreen(HomeViewController& screen) : m_screen(&screen) {}

std::string HomeLookupScreen::binFieldText() const
{
    // Gives an empty string when the screen or its BIN field is gone.
    return m_screen && m_screen->txtFieldLeft ? m_screen->txtFieldLeft->text().toStdString() : std::string();
}

void HomeLookupScreen::showMessage(const std::string& text, bool isError)
{
    if (m_screen)
        m_screen->showMessage(qtext(text), isError);
}

void HomeLookupScreen::showProgress(const std::string& label)
{
    if (!m_screen)
        return;
    if (auto* hud = platform::ProgressHUD::showHUDAddedTo(m_screen->view(), true))
        hud->setLabelText(qtext(label));
}

void HomeLookupScreen::hideProgress()
{
    if (m_screen)
        ScreenOperations::hideProgress(*m_screen);
}

void HomeLookupScreen::showAlert(const std::string& title, const std::string& message, const std::string& actionTitle)
{
    if (m_screen)
        ScreenOperations::showAlert(*m_screen, qtext(title), qtext(message), qtext(actionTitle));
}

void HomeLookupScreen::showCardDetails(const std::shared_ptr<RezOdevi>& record)
{
    if (m_screen && record)
        ScreenOperations::showCardDetails(record, *m_screen);
}
