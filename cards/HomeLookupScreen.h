#pragma once

#include "cards/LookupScreen.h"

#include <QPointer>

#include <memory>
#include <string>

class HomeViewController;

// The main card screen as the card lookup sees it. The screen owns it and
// hands it to each lookup; a lookup holds it weakly on its success path, so an
// expired reference means the screen has gone. A lookup that holds it past the
// screen's end finds every call doing nothing.
class HomeLookupScreen final : public LookupScreen {
public:
    explicit HomeLookupScreen(HomeViewController& screen);

    // The screen is going: from now on nothing is read or shown.
    void detach() { m_screen = nullptr; }

    std::string binFieldText() const override;
    void showMessage(const std::string& text, bool isError) override;
    void showProgress(const std::string& label) override;
    void hideProgress() override;
    void showAlert(const std::string& title, const std::string& message, const std::string& actionTitle) override;
    void showCardDetails(const std::shared_ptr<RezOdevi>& record) override;

private:
    QPointer<HomeViewController> m_screen;
};
