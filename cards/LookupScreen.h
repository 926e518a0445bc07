#pragma once

#include "app/RezOdevi.h"

#include <memory>
#include <string>

// What the card lookup needs of the main card screen. The screen's binding
// implements it in a small object that lives exactly as long as the screen,
// so that a weak reference to that object tells whether the screen is still
// there: the lookup's success path holds it weakly, its failure path strongly.
// A strong reference may outlive the widgets; the binding then does nothing.
class LookupScreen {
public:
    virtual ~LookupScreen() = default;

    // The BIN entry field's text as shown, spaces included.
    virtual std::string binFieldText() const = 0;
    // The message line; red when `isError`.
    virtual void showMessage(const std::string& text, bool isError) = 0;
    // The progress overlay over the screen's view: indeterminate, animated, with a label.
    virtual void showProgress(const std::string& label) = 0;
    // Hides the overlay over the screen's view, animated; nothing when none is shown.
    virtual void hideProgress() = 0;
    // The one-action alert form, presented from the screen, animated.
    virtual void showAlert(const std::string& title, const std::string& message, const std::string& actionTitle) = 0;
    // Pushes the result screen on the record (scene "detailView").
    virtual void showCardDetails(const std::shared_ptr<RezOdevi>& record) = 0;
};
