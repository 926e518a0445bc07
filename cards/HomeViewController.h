#pragma once

#include "cards/HomeScreenModel.h"
#include "cards/PresentTab.h"
#include "platform/qt/navigation/ViewController.h"
#include "ui/UIButtonX.h"
#include "ui/UITextFieldX.h"
#include "ui/UITextFieldXC.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <string>

namespace Ui {
class HomeViewController;
}
namespace platform {
class LongPressGestureRecognizer;
}
class Keypad;

// The main card screen: the BIN lookup tab and the card validation tab, the
// shared keypad, and the message line that tells the outcome. It binds
// HomeScreenModel, which decides, to the widgets; the sixteen key outlets
// point into the keypad.
class HomeViewController : public platform::ViewController {
    Q_OBJECT
public:
    explicit HomeViewController(QWidget* parent = nullptr);
    ~HomeViewController() override;

    QPointer<QWidget> vwLine;
    QPointer<QPushButton> btnRezOdevi;
    QPointer<QPushButton> btnCardValidate;
    QPointer<UITextFieldXC> txtFieldLeft;
    QPointer<UITextFieldX> txtCardPlaceholder;
    QPointer<QLabel> lblEnterCardPlaceholder;
    QPointer<QLabel> lblMessage;
    QPointer<QLabel> lblPlaceholder;
    QPointer<UITextFieldX> cardTextField;
    QPointer<QLabel> lblValidatePlaceholder;
    QPointer<UIButtonX> btnDotCalc;
    QPointer<UIButtonX> btnZeroCalc;
    QPointer<UIButtonX> btnExtraZeroCalc;
    QPointer<UIButtonX> btnOneCalc;
    QPointer<UIButtonX> btnTwoCalc;
    QPointer<UIButtonX> btnThreeCalc;
    QPointer<UIButtonX> btnFourCalc;
    QPointer<UIButtonX> btnFiveCalc;
    QPointer<UIButtonX> btnSixCalc;
    QPointer<UIButtonX> btnSevenCalc;
    QPointer<UIButtonX> btnEightCalc;
    QPointer<UIButtonX> btnNineCalc;
    QPointer<UIButtonX> btnBackspace;
    QPointer<UIButtonX> btnPlusMinus;
    QPointer<UIButtonX> btnSwap;
    QPointer<UIButtonX> btnClear;

    // The lookup service's key, once the key file has been read.
    std::string flurryKey;

    PresentTab selectedTab() const { return m_model.selectedTab(); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // Actions.
    void btnRezOdeviAction(QObject* sender);
    void btnCardValidateAction(QObject* sender);
    void btnBackButtonAction(QObject* sender);
    void btnCalcNumberAction(QObject* sender);
    void btnCalcMenuAction(QObject* sender);
    void didChangeOnText(QObject* sender);
    bool textFieldShouldChangeCharactersInRangeReplacementString(UITextFieldX& textField, int start, int length,
                                                                 const QString& replacement);
    void handleLongPressWithGestureReconizer(platform::LongPressGestureRecognizer& recognizer);

    // Steps of the screen.
    void configureCardFields();
    void showFieldsForTab(bool isBinTab);
    void selectRezOdeviTab();
    void selectValidateTab();
    void moveTabUnderline(QWidget* button);
    void applyTabStyle(PresentTab tab);
    void roundKeypadButtons();
    void showMessage(const QString& text, bool isError);
    void loadLookupServiceKey();

    void validateCardNumber();
    void lookupBin();

    Keypad* keypad() const;
    UITextFieldX* activeField() const;

private:
    void selectTab(PresentTab tab);
    // Shows the model's message line.
    void showModelMessage();

    std::unique_ptr<Ui::HomeViewController> m_ui;
    HomeScreenModel m_model;
};
