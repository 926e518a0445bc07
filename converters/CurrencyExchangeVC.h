#pragma once

#include "platform/qt/navigation/ViewController.h"

// The currency converter. Until its keypad and rates arrive, the screen shows
// its title and a way back to the start menu.
class CurrencyExchangeVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit CurrencyExchangeVC(QWidget* parent = nullptr);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void btnBackButtonAction(QObject* sender);
};
